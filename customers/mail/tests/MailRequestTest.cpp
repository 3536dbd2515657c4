// The template mail request, the welcome mail and the app-data checks, read back the way the
// service reads them.
#include <AppData.h>
#include <Checksums.h>
#include <TemplateMail.h>
#include <WelcomeMail.h>

#include <QByteArray>

#include <gtest/gtest.h>

#include <map>

using namespace customers::mail;

namespace {

// One fixed key for every test, so scrambled output is reproducible and each helper unscrambles
// with the same instance that scrambled.
const protocol::Scrambler kScrambler({1846273u, 3141592653u, 271828u});

// The headers as the service reads them: name and value unscrambled (the checksum stays plain).
std::map<std::string, std::string> readHeaders(const std::vector<std::string> &headers)
{
    std::map<std::string, std::string> read;
    for (const std::string &header : headers) {
        // Each line is name, colon, blank, value; the name is everything before the first such
        // separator and the value everything after it.
        const std::size_t colon = header.find(": ");
        const std::string name = kScrambler.Unscramble(header.substr(0, colon));
        const std::string value = header.substr(colon + 2);
        // The checksum is compared in plain form and every other value unscrambled; a repeated
        // name would overwrite the earlier entry in the map.
        read[name] = name == "checksum" ? value : kScrambler.Unscramble(value);
    }
    return read;
}

MailRequest sample()
{
    // Fields in MailRequest's aggregate order as the assertions read them: from name, from
    // address, to name, to address, subject, HTML body. The accented from name exercises the
    // Windows-1252 encoding checked below.
    return {QStringLiteral("Caf\u00e9 Noord"), QStringLiteral("orders@example.org"), QStringLiteral("Dealtree"),
            QStringLiteral("ops@example.org"), QStringLiteral("Bestelling punten"), QStringLiteral("<b>x</b>")};
}

} // namespace

TEST(TemplateMail, HeadersCarryScrambledNamesAndValuesInOrderWithAPlainChecksum)
{
    const MailRequest mail = sample();
    const std::vector<std::string> headers = templateMailHeaders(mail, kScrambler);
    // Five field headers plus the checksum; the body travels separately and is not a header.
    ASSERT_EQ(headers.size(), 6u);
    const char *order[] = {"from", "fromEmail", "to", "toEmail", "subject", "checksum"};
    // Position matters, not only presence: each line's name is unscrambled and compared with the
    // expected name at that index.
    for (std::size_t i = 0; i < headers.size(); ++i)
        EXPECT_EQ(kScrambler.Unscramble(headers[i].substr(0, headers[i].find(": "))), order[i]) << i;

    const auto read = readHeaders(headers);
    EXPECT_EQ(read.at("from"), "Caf\xe9 Noord"); // Windows-1252 on the wire
    EXPECT_EQ(read.at("toEmail"), "ops@example.org");
    EXPECT_EQ(read.at("subject"), "Bestelling punten");
    // Over the plain values joined, not over their scrambled form.
    const std::string plain = "Caf\xe9 Noordorders@example.orgDealtreeops@example.orgBestelling punten";
    // The checksum covers the five plain header values concatenated without separator, in header
    // order, with the from name already in Windows-1252.
    EXPECT_EQ(read.at("checksum"), protocol::BlockChecksum(plain));
    // Three characters for this input, so a change in checksum width shows up here.
    EXPECT_EQ(read.at("checksum").size(), 3u);
}

TEST(TemplateMail, HeaderLinesNeverCarryALineBreakWhateverTheValues)
{
    MailRequest mail = sample();
    // A CR LF inside the subject would start a new header line if it were written raw.
    mail.subject = QStringLiteral("Hi\r\nBcc: someone@example.org");
    for (const std::string &header : templateMailHeaders(mail, kScrambler))
        EXPECT_EQ(header.find_first_of("\r\n"), std::string::npos) << header;
    // Nothing of the value is lost: the CR LF and the text after it come back intact after
    // unscrambling.
    EXPECT_EQ(readHeaders(templateMailHeaders(mail, kScrambler)).at("subject"), "Hi\r\nBcc: someone@example.org");
}

TEST(TemplateMail, BodyIsOneLineOfBase64OfTheUtf8Text)
{
    const QString html = QStringLiteral("<p>Gr\u00fc\u00dfe</p>\n<p>line two</p>");
    // The umlaut and sharp s exercise the UTF-8 step; the embedded newline checks that the base64
    // output is not wrapped into lines.
    const std::string body = templateMailBody(html);
    EXPECT_EQ(body.find_first_of("\r\n"), std::string::npos);
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(body))), html);
}

TEST(TemplateMail, OnlyAnExactOkIsAccepted)
{
    // Surrounding whitespace, CR LF included, is tolerated; other case, extra characters and an
    // empty reply are refused.
    const std::pair<const char *, bool> cases[] = {
        {"ok", true}, {" ok\r\n", true}, {"OK", false}, {"ok:", false}, {"", false}, {"ERROR=1", false}};
    for (const auto &[reply, accepted] : cases)
        EXPECT_EQ(mailAccepted(reply), accepted) << reply;
}

TEST(TemplateMail, AppDataQueryUnscramblesThreeTimesToTheBarcode)
{
    // The query is a question mark followed by the barcode scrambled three times, so a single
    // unscramble must not yet yield the barcode.
    const std::string query = appDataQuery("12345678901234", kScrambler);
    ASSERT_EQ(query.front(), '?');
    const std::string once = kScrambler.Unscramble(query.substr(1));
    EXPECT_NE(once, "12345678901234");
    EXPECT_EQ(kScrambler.Unscramble(kScrambler.Unscramble(once)), "12345678901234");
}

TEST(WelcomeMail, RecipientNameJoinsTheGivenParts)
{
    // Cases cover all parts present, blank first names falling back to initials, an empty prefix
    // not doubling the blank, and a surname alone.
    struct Case {
        const char16_t *first, *initials, *prefix, *surname, *expected;
    } cases[] = {
        {u"Jan", u"J.", u"de", u"Vries", u"Jan de Vries"},
        {u"", u"J.", u"de", u"Vries", u"J. de Vries"}, // no first names: the initials
        {u"Anna Maria", u"A.M.", u"", u"Bos", u"Anna Maria Bos"},
        {u"", u"", u"", u"Bos", u"Bos"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(welcomeRecipientName(QString::fromUtf16(c.first), QString::fromUtf16(c.initials),
                                       QString::fromUtf16(c.prefix), QString::fromUtf16(c.surname)),
                  QString::fromUtf16(c.expected));
}

TEST(WelcomeMail, RegistrationCodesCarryTheCardNumberZeroFilledToSix)
{
    // Card 42 is padded to 000042 before n is appended; 1234567 keeps all seven digits, giving a
    // longer code.
    EXPECT_EQ(kScrambler.Unscramble(registrationCode(kScrambler, "650106", 42, 0)), "6501060000420");
    EXPECT_EQ(kScrambler.Unscramble(registrationCode(kScrambler, "650106", 1234567, 1)), "65010612345671");
}

TEST(WelcomeMail, IsDueForNewCustomersOfSixtyFiveProjectsWithLevelTypeThreeOrFour)
{
    const struct {
        const char *project;
        int levelType;
        bool newCustomer;
        bool due;
    } cases[] = {{"650106", 3, true, true},  {"650106", 4, true, true},   {"650106", 2, true, false},
                 {"650106", 3, false, false}, {"220100", 3, true, false}, {"65010", 3, true, false}};
    for (const auto &c : cases)
        EXPECT_EQ(welcomeMailDue(c.project, c.levelType, c.newCustomer), c.due) << c.project << ' ' << c.levelType;
}

TEST(WelcomeMail, RequestCarriesTheConfiguredSenderAndLinksWithBothCodes)
{
    MailSettings settings;
    settings.welcomeSender = QStringLiteral("welcome@example.org");
    settings.welcomeLogoUrl = QStringLiteral("https://img.example.org/logo.png");
    settings.confirmationSite = QStringLiteral("https://register.example.org");
    // Null first names force the initials, and the address carries blanks around it that
    // welcomeMail trims.
    const MailRequest mail = welcomeMail(settings, kScrambler, "650106",
                                         {QString(), QStringLiteral("J."), QStringLiteral("de"),
                                          QStringLiteral("Vries"), QStringLiteral(" jan@example.org "), 42});
    EXPECT_EQ(mail.toName, QStringLiteral("J. de Vries"));
    EXPECT_EQ(mail.toEmail, QStringLiteral("jan@example.org"));
    EXPECT_EQ(mail.fromName, QStringLiteral("Dealtree"));
    EXPECT_EQ(mail.fromEmail, QStringLiteral("welcome@example.org"));
    EXPECT_EQ(mail.subject, QStringLiteral("Welkom bij Dealtree"));
    const QString site = QStringLiteral("https://register.example.org/ConfirmRegistration/ConfirmRegistration1.dll?id=");
    // Both codes are recomputed with the same scrambler and each must appear as a complete link,
    // site and path included.
    for (int n : {0, 1}) {
        const QString link = site + QString::fromStdString(registrationCode(kScrambler, "650106", 42, n));
        EXPECT_EQ(mail.htmlBody.count(link), 3) << n; // one per language block
    }
    EXPECT_TRUE(mail.htmlBody.contains(QStringLiteral("<img src=\"https://img.example.org/logo.png\"")));
    // Dutch, then French, then German.
    const qsizetype dutch = mail.htmlBody.indexOf(QStringLiteral("Welkom bij Dealtree,"));
    const qsizetype french = mail.htmlBody.indexOf(QStringLiteral("Bienvenue chez Dealtree,"));
    const qsizetype german = mail.htmlBody.indexOf(QStringLiteral("Willkommen bei Dealtree,"));
    // dutch above zero holds because the head and the logo come before the first greeting.
    EXPECT_TRUE(dutch > 0 && dutch < french && french < german);
    EXPECT_TRUE(mail.htmlBody.contains(QStringLiteral("A bient&ocirc;t")));
    // Accented letters as entities: the page itself is plain ASCII.
    for (QChar c : mail.htmlBody)
        ASSERT_LT(c.unicode(), 128) << "non-ASCII in the page";
}

TEST(PointsOrder, BodyListsMomentPointsProjectAndOrganisation)
{
    MailSettings settings;
    settings.orderSender = QStringLiteral("orders@example.org");
    settings.orderRecipient = QStringLiteral("operator@example.org");
    const MailRequest mail =
        pointsOrderMail(settings, {500, QStringLiteral("Station <Noord>"), "650106", 17, QStringLiteral("15-12-2026 11:05")});
    EXPECT_EQ(mail.fromName, QStringLiteral("Station <Noord>"));
    EXPECT_EQ(mail.toName, QStringLiteral("Dealtree"));
    EXPECT_EQ(mail.toEmail, QStringLiteral("operator@example.org"));
    EXPECT_EQ(mail.subject, QStringLiteral("Bestelling punten"));
    EXPECT_EQ(mail.htmlBody, QStringLiteral("15-12-2026 11:05<br />Aantal punten: 500<br />Project: Station "
                                            "&lt;Noord&gt;<br />Project code: 650106<br />Organisatie id: 17"));
}

TEST(AppData, ChecksBeforeSending)
{
    const struct {
        bool unsaved;
        bool blacklisted;
        const char16_t *email;
        const char *project;
        int language;
        const char16_t *message; // nullptr: sent
        bool focusEmail;
    } cases[] = {
        {false, false, u"jan@example.org", "220100", 0, nullptr, false},
        {true, false, u"jan@example.org", "220100", 0, u"Sla eerst de gegevens op, voordat u de app data verstuurd...", false},
        {true, false, u"jan@example.org", "021119", 0, nullptr, false}, // this project sends unsaved
        {false, true, u"jan@example.org", "220100", 0, u"Pas is geblokkeerd", false},
        {false, true, u"jan@example.org", "220100", 1, u"Card number is in black list", false},
        {false, false, u"", "220100", 0, u"Voer een e-mail adres in", true},
        {false, false, u"", "220100", 4, u"Enter an email adress", true},
        {false, false, u"jan@example", "220100", 1, u"Email address is not valid", true},
        {false, false, u"jan de@example.org", "220100", 0, u"E-mail adres is niet geldig", true},
    };
    for (const auto &c : cases) {
        // The check takes unsaved state, blacklist flag, address, project and language id; in
        // these cases language 0 yields Dutch text and 1 and 4 English.
        const auto refusal = appDataRefusal({c.unsaved, c.blacklisted, QString::fromUtf16(c.email), c.project, c.language});
        if (!c.message) {
            EXPECT_FALSE(refusal) << refusal->message.toStdString();
            continue;
        }
        ASSERT_TRUE(refusal) << QString::fromUtf16(c.message).toStdString();
        EXPECT_EQ(refusal->message, QString::fromUtf16(c.message));
        // Only address refusals move focus to the e-mail field; the unsaved and blocked-card
        // refusals leave it.
        EXPECT_EQ(refusal->focusEmail, c.focusEmail);
    }
}
