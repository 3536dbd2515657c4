/*
 * Checks customerSaveLines, which turns a CustomerForm and save options into KEY=value request
 * lines, and checkFieldsForWire, which refuses text that cannot travel in them. readBack splits
 * each line and unscrambles its value unless the key is sent plain, so the expectations compare
 * clear text; raw lines are searched where the plain form itself matters. The options are
 * positional; from these cases: new customer, language, project code, organisation id, vehicle
 * mode and the referring card number.
 */
#include <CustomerSaveRequest.h>

#include <gtest/gtest.h>

#include <map>

using namespace customers;

namespace {

const protocol::Scrambler kScrambler({1846273u, 3141592653u, 271828u});
// The values of these keys go out unscrambled, so readBack keeps them as they are.
const std::set<std::string> kPlainKeys = {"NEWCUSTOMER", "CUSTOMERPOINTSPERUNIT", "END"};

struct Line {
    std::string key;
    std::string value; // unscrambled
    // The defaulted comparison compares key and value, so vectors of lines compare in order.
    bool operator==(const Line &) const = default;
};

// The request as the service reads it back.
std::vector<Line> readBack(const std::vector<std::string> &lines)
{
    std::vector<Line> out;
    for (const std::string &line : lines) {
        // Splitting at the first "=" keeps any later "=" inside the value.
        const std::size_t at = line.find('=');
        const std::string key = line.substr(0, at);
        const std::string value = line.substr(at + 1);
        out.push_back({key, kPlainKeys.contains(key) ? value : kScrambler.Unscramble(value)});
    }
    return out;
}

// emplace keeps the first value for a repeated key, so the five END lines collapse to "1".
std::map<std::string, std::string> byKey(const std::vector<Line> &lines)
{
    std::map<std::string, std::string> out;
    for (const Line &line : lines)
        out.emplace(line.key, line.value);
    return out;
}

// Leading and trailing blanks, lower-case names and a mixed date separator make the tests show
// normalising. " 100123 " becomes "100123", "  jansen " becomes "Jansen", "3/4.1975" becomes
// "3-4-1975", and the notes are trimmed.
CustomerForm typedForm()
{
    CustomerForm form;
    form.cardNbr = QStringLiteral(" 100123 ");
    form.sirName = QStringLiteral("  jansen ");
    form.firstName = QStringLiteral(" piet");
    form.firstLetters = QStringLiteral("P.J.");
    form.genderIndex = 1;
    form.dateBirth = QStringLiteral("3/4.1975");
    form.street = QStringLiteral("Dorpsstraat");
    form.streetNbr = QStringLiteral("12");
    form.postcode = QStringLiteral("1234 AB");
    form.city = QStringLiteral("Amsterdam");
    form.province = QStringLiteral("Noord-Holland");
    form.country = QStringLiteral("Nederland");
    form.phone = QStringLiteral("0201234567");
    form.email = QStringLiteral("piet@example.nl");
    form.companyIndex = -1;
    form.mailing = true;
    form.notes = QStringLiteral(" vaste klant ");
    return form;
}

TEST(SaveRequest, NewCustomerSendsEveryFieldInTheServicesOrder)
{
    // Empty fields are still sent, and the request ends with END lines numbered 1 to 5.
    const std::vector<Line> lines = readBack(customerSaveLines(typedForm(), {true, 0, "220100", 7, false, 100200}, kScrambler));
    const std::vector<Line> expected = {
        {"NEWCUSTOMER", "1"},       {"ID", ""},
        {"CARDNBR", "100123"},      {"NAME", "Jansen"},
        {"FIRSTNAME", "Piet"},      {"FIRSTLETTERS", "P.J."},
        {"NAMEADD", ""},            {"ID__GENDER", "1"},
        {"DATE_BIRTH", "3-4-1975"}, {"STREET", "Dorpsstraat"},
        {"STREETNBR", "12"},        {"STREETNBRADD", ""},
        {"POSTCODE", "1234 AB"},    {"CITY", "Amsterdam"},
        {"PROVINCE", "Noord-Holland"}, {"COUNTRY", "Nederland"},
        {"PHONE", "0201234567"},    {"MOBILE", ""},
        {"EMAILADDRESS", "piet@example.nl"}, {"REFERENCE", ""},
        {"ID__CUSTCOMPANY", "-1"},  {"CARDNBRKLANTAANBRENGER", "100200"},
        {"ID__ORGANIZATION", "7"},  {"REFERRER", "0"},
        {"CH_MAILING", "1"},        {"INFO", "vaste klant"},
        {"END", "1"}, {"END", "2"}, {"END", "3"}, {"END", "4"}, {"END", "5"},
    };
    // A vector comparison fails on any difference in order or count, not only on values.
    EXPECT_EQ(lines, expected);
}

TEST(SaveRequest, ReferrerAndOrganisationGoOnlyWithANewCustomer)
{
    CustomerForm form = typedForm();
    form.id = QStringLiteral("55");
    form.referral = QStringLiteral("000042");
    // An existing customer's ID is sent, but not the organisation or the referring card. The
    // referral "000042" goes out as REFERRER 42.
    const auto existing = byKey(readBack(customerSaveLines(form, {false, 0, "220100", 7, false, 100200}, kScrambler)));
    EXPECT_EQ(existing.at("NEWCUSTOMER"), "0");
    EXPECT_EQ(existing.at("ID"), "55");
    EXPECT_FALSE(existing.contains("CARDNBRKLANTAANBRENGER"));
    EXPECT_FALSE(existing.contains("ID__ORGANIZATION"));
    EXPECT_EQ(existing.at("REFERRER"), "42");
    // A new customer whose referring card number is 0 sends no CARDNBRKLANTAANBRENGER line.
    EXPECT_FALSE(byKey(readBack(customerSaveLines(form, {true, 0, "220100", 7, false, 0}, kScrambler)))
                     .contains("CARDNBRKLANTAANBRENGER"));
    // From these three cases, referrerForSave returns the number only when the flag is true and
    // the number is not zero.
    EXPECT_EQ(referrerForSave(true, 0), 0);
    EXPECT_EQ(referrerForSave(false, 12), 0);
    EXPECT_EQ(referrerForSave(true, 12), 12);
}

TEST(SaveRequest, ExtraFieldsByListEditAndVehicleMode)
{
    CustomerForm form = typedForm();
    // Each extra holds the typed text, the list choice, whether it is shown, whether it is a list,
    // and a kind. The list extra sends its choice, "Blauw". EXTRA2 goes out bare although its box
    // holds text, and unused slots 5 to 8 also go out as bare keys.
    form.extras[0] = {QString(), {}, true, false, 1};
    form.extras[1] = {QStringLiteral("Golf"), {}, false, false, 0};
    form.extras[2] = {QStringLiteral(" x "), {}, false, false, 0};
    form.extras[3] = {QString(), QStringLiteral("Blauw"), false, true, 5};
    const std::vector<std::string> raw = customerSaveLines(form, {false, 0, "220100", 0, true, 0}, kScrambler);
    const auto lines = byKey(readBack(raw));
    EXPECT_EQ(lines.at("EXTRA1"), "");
    EXPECT_EQ(lines.at("EXTRA3"), " x "); // untrimmed, sent in vehicle mode though hidden
    EXPECT_EQ(lines.at("EXTRA4"), "Blauw");
    for (const char *bare : {"EXTRA2=", "EXTRA5=", "EXTRA6=", "EXTRA7=", "EXTRA8="})
        EXPECT_NE(std::find(raw.begin(), raw.end(), bare), raw.end()) << bare;

    // Outside vehicle mode a hidden edit box sends nothing.
    const auto plain = byKey(readBack(customerSaveLines(form, {false, 0, "220100", 0, false, 0}, kScrambler)));
    EXPECT_FALSE(plain.contains("EXTRA2"));
    EXPECT_TRUE(plain.contains("EXTRA1"));
    EXPECT_EQ(plain.at("EXTRA4"), "Blauw");
}

TEST(SaveRequest, RewardPercentageIsPlainForItsProjectsOnly)
{
    CustomerForm form = typedForm();
    form.rewardPerUnit = QStringLiteral("12");
    // For project 102080 the reward percentage goes out plain; for 220100 the key is left out.
    const std::vector<std::string> reward = customerSaveLines(form, {false, 0, "102080", 0, false, 0}, kScrambler);
    EXPECT_NE(std::find(reward.begin(), reward.end(), "CUSTOMERPOINTSPERUNIT=12"), reward.end());
    EXPECT_FALSE(byKey(readBack(customerSaveLines(form, {false, 0, "220100", 0, false, 0}, kScrambler)))
                     .contains("CUSTOMERPOINTSPERUNIT"));
}

TEST(SaveRequest, CroatianLettersTravelAsTheirStoredBytes)
{
    CustomerForm form = typedForm();
    // In language 2 the name is sent as its stored bytes, and the wire check lets it through.
    form.sirName = QStringLiteral("Šarić");
    EXPECT_EQ(byKey(readBack(customerSaveLines(form, {false, 2, "300001", 0, false, 0}, kScrambler))).at("NAME"),
              "\xA9" "ari\xE6");
    EXPECT_FALSE(checkFieldsForWire(form, 2));
}

// field selects, through a pointer to member, which form field gets text.
struct WireCase {
    const char *what;
    QString CustomerForm::*field;
    QString text;
    int language;
    const char *warnedField; // nullptr: accepted
    const char *warning;
};

// Lets gtest name a failing case by its description.
void PrintTo(const WireCase &c, std::ostream *out)
{
    *out << c.what;
}

class WireCheck : public ::testing::TestWithParam<WireCase> {};

TEST_P(WireCheck, RefusesWhatWouldBreakTheRequestOrTheRepliesBuiltFromIt)
{
    const WireCase &c = GetParam();
    CustomerForm form = typedForm();
    // Only the chosen field changes; the rest of the form stays as typedForm valid.
    form.*c.field = c.text;
    const std::optional<FieldWarning> warning = checkFieldsForWire(form, c.language);
    if (!c.warnedField) {
        EXPECT_FALSE(warning) << c.what;
        return;
    }
    ASSERT_TRUE(warning) << c.what;
    EXPECT_EQ(warning->field, QString::fromLatin1(c.warnedField)) << c.what;
    EXPECT_EQ(warning->text, QString::fromUtf8(c.warning)) << c.what;
}

// From these cases: names are limited to 50 characters and notes to 200. "|" and line breaks are
// refused in single-line fields, and a line break is named as U+000a. ";" is refused in a search
// result column but allowed in notes. Characters outside 1252 are refused and named. Croatian
// letters pass only in language 2, and each message uses the case's language.
INSTANTIATE_TEST_SUITE_P(
    Cases, WireCheck,
    ::testing::Values(
        WireCase{"51 letters", &CustomerForm::sirName, QString(51, QLatin1Char('a')), 0, "edtSirName",
                 "Tekst te lang (maximaal 50 tekens)"},
        WireCase{"50 letters", &CustomerForm::sirName, QString(50, QLatin1Char('a')), 0, nullptr, nullptr},
        WireCase{"notes of 201", &CustomerForm::notes, QString(201, QLatin1Char('n')), 1, "memoInfo",
                 "Text too long (at most 200 characters)"},
        WireCase{"bar", &CustomerForm::street, QStringLiteral("Dorp|straat"), 0, "edtStreet", "Teken niet toegestaan: |"},
        WireCase{"line break", &CustomerForm::city, QStringLiteral("A\nB"), 1, "edtCity", "Character not allowed: U+000a"},
        WireCase{"line break in notes", &CustomerForm::notes, QStringLiteral("a\r\nb"), 0, nullptr, nullptr},
        WireCase{"semicolon in a result column", &CustomerForm::sirName, QStringLiteral("a;;;b"), 0, "edtSirName",
                 "Teken niet toegestaan: ;"},
        WireCase{"semicolon in notes", &CustomerForm::notes, QStringLiteral("a; b"), 0, nullptr, nullptr},
        WireCase{"outside 1252", &CustomerForm::firstName, QStringLiteral("Łukasz"), 1, "edtFirstName",
                 "Character not allowed: Ł"},
        WireCase{"euro sign is 1252", &CustomerForm::notes, QStringLiteral("€ 5"), 1, nullptr, nullptr},
        WireCase{"Croatian letter outside its language", &CustomerForm::city, QStringLiteral("Đakovo"), 1, "edtCity",
                 "Character not allowed: Đ"},
        WireCase{"Croatian letter in Croatian", &CustomerForm::city, QStringLiteral("Đakovo"), 2, nullptr, nullptr}));

} // namespace
