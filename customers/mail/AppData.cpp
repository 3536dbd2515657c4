/*
 * Chooses the texts and the pre-send check for the app-data button and the welcome mail. Texts
 * that take a language are Dutch for language 0 and English for every other value. The
 * unsaved-changes refusal and both welcome-mail texts are Dutch only. appDataRefusal returns the
 * first refusal that applies, so the caller either sends or shows exactly one message box.
 */
#include "AppData.h"

#include <CustomerRules.h>
#include <CustomerValidation.h>

namespace customers::mail {
namespace {

// Only 0 selects Dutch; any other value, negative ones included, selects the second text. Both
// pointers must be null-terminated UTF-16 strings, as the u"" literals here are.
QString byLanguage(int language, const char16_t *dutch, const char16_t *other)
{
    return QString::fromUtf16(language == 0 ? dutch : other);
}

} // namespace

// Checked in this order: unsaved changes block only when the project's rule forbids sending with
// unsaved data, a blacklisted card blocks next, and a valid e-mail then allows sending. Only the
// two e-mail refusals set focusEmail. Example: a blacklisted card with an empty e-mail gets the
// blacklist message and no focus change.
std::optional<AppDataRefusal> appDataRefusal(const AppDataCheck &c)
{
    if (c.unsavedChanges && !customerRecordsRule(c.projectCode).appDataWhileUnsaved)
        return AppDataRefusal{QStringLiteral("Sla eerst de gegevens op, voordat u de app data verstuurd..."), false};
    if (c.blacklisted)
        return AppDataRefusal{byLanguage(c.language, u"Pas is geblokkeerd", u"Card number is in black list"), false};
    if (isValidEmail(c.email))
        return std::nullopt;
    // trimmed() makes an address of spaces only count as missing rather than as not valid.
    if (c.email.trimmed().isEmpty())
        return AppDataRefusal{byLanguage(c.language, u"Voer een e-mail adres in", u"Enter an email adress"), true};
    return AppDataRefusal{byLanguage(c.language, u"E-mail adres is niet geldig", u"Email address is not valid"), true};
}

QString appDataSentText(const QString &email, int language)
{
    // The address is appended as typed, directly after the fixed text's trailing space.
    return byLanguage(language, u"Gegevens voor Stampwise app zijn verzonden naar ",
                      u"Data for Stampwise app are sent to ")
        + email;
}

QString welcomeMailSentText(const QString &email)
{
    return QStringLiteral("Email is verzonden aan ") + email;
}

QString welcomeMailFailedText(const QString &email)
{
    return QStringLiteral("Email aan ") + email + QStringLiteral(" kan niet verzonden worden");
}

QString appDataCaption(int language)
{
    return byLanguage(language, u"App data versturen", u"Send app data");
}

QString appDataHint(int language)
{
    return byLanguage(language, u"Verstuur download links en inloggegevens voor Stampwise app (iPhone en Android)",
                      u"Send download links and login data for the Stampwise app (iPhone and Android)");
}

} // namespace customers::mail
