/*
 * Builds the two mails the programme sends through the template mail service: a welcome mail to a
 * newly saved customer and a points order to the programme operator. mailSettingsFrom reads
 * sender, logo, confirmation site and order addresses from the deployment ini file, and the
 * builders take those settings rather than reading the file themselves. For a welcome, welcomeMail
 * joins the recipient name, derives two registration codes from project code and card number, and
 * hands both to welcomeMailBody, which repeats the same two links in every language block of
 * kBlocks. welcomeMailDue is a separate gate for callers; nothing here sends, each builder only
 * returns a MailRequest.
 */
#include "WelcomeMail.h"

#include <ProjectGroups.h>
#include <Stamps.h>

#include <QStringList>

namespace customers::mail {
namespace {

// A missing key yields an empty string rather than an error, so a MailSettings field is empty
// whenever its ini value is absent.
QString setting(const protocol::IniFile &file, std::string_view section, std::string_view key)
{
    return QString::fromStdString(file.value(section, key).value_or(std::string()));
}

// One language block of the welcome page. Accented letters are written as entities.
struct WelcomeBlock {
    const char *greeting;
    // Four body paragraphs per language, each emitted as its own p element in array order.
    const char *paragraphs[4];
    // Label of the first link, which carries registration code 0.
    const char *storeLink;
    // Label of the second link, which carries registration code 1.
    const char *newsletterLink;
    const char *privacy;
    // Closing and signature share one paragraph after the privacy line, separated by a line break.
    const char *closing;
    const char *signature;
};

// Array order is page order: Dutch, then French, then German, which the tests check. Each string
// goes into the page verbatim as HTML, and each added block adds another copy of both links.
constexpr WelcomeBlock kBlocks[] = {
    {"Welkom bij Dealtree,",
     {"U bent nu geregistreerd als houder van een Dealtree spaar- en betaalpas. Vanaf nu spaart u korting bij "
      "alle aangesloten ondernemers; de lijst van ondernemers vindt u op de website van Dealtree.",
      "U hoeft verder niets te doen om de pas anoniem te gebruiken: laat de pas zien bij een ondernemer om "
      "korting bij te schrijven of te verzilveren.",
      "Klik op de link hieronder als Dealtree uw persoonlijke gegevens mag bewaren. U ontvangt dan een e-mail "
      "met een link naar de app, die werkt als uw pas en de ondernemers en de laatste nieuwsbrief laat zien.",
      "Uw saldo kunt u vanaf elke computer bekijken op de website."},
     "Klik hier om uw gegevens in de beveiligde database te laten bewaren",
     "Klik hier om u ook aan te melden voor de nieuwsbrief of aanbiedingen van de ondernemers te ontvangen",
     "De volledige privacyverklaring vindt u op de website van Dealtree.", "Tot binnenkort", "Het Dealtree team"},
    {"Bienvenue chez Dealtree,",
     {"Vous &ecirc;tes maintenant enregistr&eacute; comme titulaire d'une carte d'&eacute;pargne et de paiement "
      "Dealtree. D&egrave;s maintenant vous &eacute;pargnez des r&eacute;ductions chez tous les commer&ccedil;ants "
      "affili&eacute;s; leur liste se trouve sur le site de Dealtree.",
      "Vous n'avez rien d'autre &agrave; faire pour utiliser la carte anonymement: pr&eacute;sentez-la chez un "
      "commer&ccedil;ant pour cr&eacute;diter ou utiliser vos r&eacute;ductions.",
      "Cliquez sur le lien ci-dessous si Dealtree peut conserver vos donn&eacute;es personnelles. Vous recevrez "
      "alors un e-mail avec un lien vers l'application, qui fonctionne comme votre carte et montre les "
      "commer&ccedil;ants et la derni&egrave;re lettre d'information.",
      "Vous pouvez consulter votre solde sur le site depuis n'importe quel ordinateur."},
     "Cliquez ici pour conserver vos donn&eacute;es dans la base de donn&eacute;es prot&eacute;g&eacute;e",
     "Cliquez ici pour vous abonner aussi &agrave; la lettre d'information ou recevoir les offres des "
     "commer&ccedil;ants",
     "La d&eacute;claration de confidentialit&eacute; compl&egrave;te se trouve sur le site de Dealtree.",
     "A bient&ocirc;t", "L'&eacute;quipe Dealtree"},
    {"Willkommen bei Dealtree,",
     {"Sie sind jetzt als Inhaber einer Dealtree Spar- und Bezahlkarte registriert. Ab sofort sammeln Sie "
      "Rabatte bei allen angeschlossenen H&auml;ndlern; die Liste finden Sie auf der Website von Dealtree.",
      "Sie m&uuml;ssen nichts weiter tun, um die Karte anonym zu nutzen: zeigen Sie die Karte bei einem "
      "H&auml;ndler, um Rabatte gutzuschreiben oder einzul&ouml;sen.",
      "Klicken Sie auf den Link unten, wenn Dealtree Ihre pers&ouml;nlichen Daten speichern darf. Sie erhalten "
      "dann eine E-Mail mit einem Link zur App, die wie Ihre Karte funktioniert und die H&auml;ndler und den "
      "neuesten Newsletter zeigt.",
      "Ihr Guthaben k&ouml;nnen Sie von jedem Computer aus auf der Website einsehen."},
     "Klicken Sie hier, damit Ihre Daten in der gesch&uuml;tzten Datenbank gespeichert werden",
     "Klicken Sie hier, um auch den Newsletter zu abonnieren oder Angebote der H&auml;ndler zu erhalten",
     "Die vollst&auml;ndige Datenschutzerkl&auml;rung finden Sie auf der Website von Dealtree.", "Bis bald",
     "Ihr Dealtree Team"},
};

// Configured addresses go into attributes: the characters that would end one are escaped.
QString attribute(const QString &text)
{
    // toHtmlEscaped replaces ampersand, angle brackets and double quote, so a configured value
    // cannot close the double-quoted src or href it is placed in.
    return text.toHtmlEscaped();
}

} // namespace

MailSettings mailSettingsFrom(const protocol::IniFile &deployment)
{
    // Initialiser order follows the MailSettings field order: the first three keys come from the
    // WelcomeMail section, the last two from PointsOrder.
    return {setting(deployment, "WelcomeMail", "SenderAddress"), setting(deployment, "WelcomeMail", "LogoUrl"),
            setting(deployment, "WelcomeMail", "ConfirmationSite"), setting(deployment, "PointsOrder", "OrderAddress"),
            setting(deployment, "PointsOrder", "OperatorAddress")};
}

bool welcomeMailDue(std::string_view projectCode, int levelType, bool newCustomer)
{
    // All three conditions must hold: project 650106 with level type 3 on a first save is due,
    // while level type 2, an existing customer, or a project that isSixtyFiveSeries rejects is
    // not.
    return newCustomer && projects::isSixtyFiveSeries(projectCode) && (levelType == 3 || levelType == 4);
}

QString welcomeRecipientName(const QString &firstNames, const QString &initials, const QString &prefix,
                             const QString &surname)
{
    QStringList parts;
    // Initials replace first names only when the first names are blank after trimming; each part
    // is then trimmed and blank parts dropped, so an empty prefix never leaves a double blank.
    for (const QString &part : {firstNames.trimmed().isEmpty() ? initials : firstNames, prefix, surname})
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    // All parts blank gives an empty string.
    return parts.join(QLatin1Char(' '));
}

std::string registrationCode(const protocol::Scrambler &scrambler, std::string_view projectCode, long long cardNumber,
                             int n)
{
    // The plain input is project code, card number padded to six digits, then n: project 650106,
    // card 42, n 0 gives 6501060000420 before scrambling. Longer card numbers are not cut: 1234567
    // with n 1 gives 65010612345671.
    return scrambler.Scramble(std::string(projectCode) + protocol::zeroFill(cardNumber, 6) + std::to_string(n));
}

QString welcomeMailBody(const MailSettings &settings, const std::string &code0, const std::string &code1)
{
    // The path starts with a slash and ends in id=, so each link is site, path and the scrambled
    // code run together with no separator.
    const QString site = settings.confirmationSite + QString::fromLatin1(kConfirmationPath.data(), kConfirmationPath.size());
    // The complete URL, code included, is escaped once here and reused by every language block, so
    // each link appears three times in the page.
    const QString link0 = attribute(site + QString::fromStdString(code0));
    const QString link1 = attribute(site + QString::fromStdString(code1));
    // The head declares UTF-8, but the page text is ASCII because accented letters arrive as
    // entities.
    QString html = QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n"
        "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
        "<title>Welkom bij Dealtree</title>\n"
        "<style type=\"text/css\">body { font-family: Arial; font-size: 12px; }</style></head>\n<body>\n");
    // An empty logo setting still emits the img tag, with an empty src.
    html += QStringLiteral("<img src=\"%1\" alt=\"Dealtree\"><br /><br />\n").arg(attribute(settings.welcomeLogoUrl));
    for (const WelcomeBlock &block : kBlocks) {
        // QLatin1String reads each block string byte for byte; the strings hold only ASCII and
        // entities, so the page stays ASCII.
        html += QStringLiteral("<b>%1</b><br /><br />\n").arg(QLatin1String(block.greeting));
        for (const char *paragraph : block.paragraphs)
            html += QStringLiteral("<p>%1</p>\n").arg(QLatin1String(paragraph));
        // Link and label are filled in one arg call, so a percent sign inside either is not taken
        // as a placeholder.
        html += QStringLiteral("<p><a href=\"%1\"><b>%2</b></a></p>\n").arg(link0, QLatin1String(block.storeLink));
        html += QStringLiteral("<p><a href=\"%1\"><b>%2</b></a></p>\n").arg(link1, QLatin1String(block.newsletterLink));
        html += QStringLiteral("<p>%1</p>\n<p>%2<br />%3</p>\n<br /><br />\n")
                    .arg(QLatin1String(block.privacy), QLatin1String(block.closing), QLatin1String(block.signature));
    }
    html += QStringLiteral("</body></html>\n");
    return html;
}

MailRequest welcomeMail(const MailSettings &settings, const protocol::Scrambler &scrambler,
                        std::string_view projectCode, const NewCustomer &customer)
{
    // Subject and sender name are fixed programme constants; only the sender address comes from
    // settings, so an unset SenderAddress leaves fromEmail empty.
    MailRequest mail;
    mail.toName = welcomeRecipientName(customer.firstNames, customer.initials, customer.prefix, customer.surname);
    // Trimmed so blanks around the typed address do not reach the recipient header.
    mail.toEmail = customer.email.trimmed();
    mail.subject = QString::fromUtf16(kWelcomeSubject);
    mail.fromEmail = settings.welcomeSender;
    mail.fromName = QString::fromUtf16(kProgrammeName);
    // Code 0 fills the first link of every block and code 1 the second, matching the store and
    // newsletter labels.
    mail.htmlBody = welcomeMailBody(settings, registrationCode(scrambler, projectCode, customer.cardNumber, 0),
                                    registrationCode(scrambler, projectCode, customer.cardNumber, 1));
    return mail;
}

MailRequest pointsOrderMail(const MailSettings &settings, const PointsOrder &order)
{
    MailRequest mail;
    // The ordering organisation's name becomes the sender display name, while the sender address
    // is the configured OrderAddress and the mail goes to the operator address.
    mail.fromName = order.organisationName;
    mail.fromEmail = settings.orderSender;
    mail.toName = QString::fromUtf16(kProgrammeName);
    mail.toEmail = settings.orderRecipient;
    mail.subject = QStringLiteral("Bestelling punten");
    const QString br = QStringLiteral("<br />");
    // Lines are joined by br tags with no trailing break; only the organisation name is
    // HTML-escaped here, so a name with angle brackets shows as &lt; and &gt; in the body while
    // fromName keeps it raw.
    mail.htmlBody = order.moment + br + QStringLiteral("Aantal punten: ") + QString::number(order.points) + br
        + QStringLiteral("Project: ") + order.organisationName.toHtmlEscaped() + br + QStringLiteral("Project code: ")
        + QString::fromStdString(order.projectCode) + br + QStringLiteral("Organisatie id: ")
        + QString::number(order.organisationId);
    return mail;
}

} // namespace customers::mail
