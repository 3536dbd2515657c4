/*
 * Checks isValidEmail against a table of addresses, ValidateCustomerData, which reports the first
 * failing check with its field name and text, and checkedBirthDate. Each validation case starts
 * from a form with only a surname, changes it through a lambda, and picks the project and
 * language. The translation table is set to language 0 once for the suite, so the expected texts
 * are Dutch.
 */
#include <CustomerValidation.h>

#include <Translations.h>

#include <gtest/gtest.h>

using namespace customers;

namespace {

struct EmailCase {
    const char *address;
    bool valid;
};

void PrintTo(const EmailCase &c, std::ostream *out)
{
    *out << c.address;
}

class EmailRule : public ::testing::TestWithParam<EmailCase> {};

TEST_P(EmailRule, AcceptsOnlyWellFormedAddresses)
{
    EXPECT_EQ(isValidEmail(QString::fromUtf8(GetParam().address)), GetParam().valid) << GetParam().address;
}

// Together these cases require at least one character before "@" and at least five after it. There
// must be a dot after "@" with at least two characters behind it. Only blank-free ASCII letters
// and the punctuation in the long case pass.
INSTANTIATE_TEST_SUITE_P(Cases, EmailRule,
                         ::testing::Values(EmailCase{"jan@ab.nl", true},     // five after "@", dot at 3
                                           EmailCase{"jan@a.nl", false},     // four after "@"
                                           EmailCase{"jan@abc.d", false},    // dot at the last but one
                                           EmailCase{"jan@abcd.", false},    // dot at the end
                                           EmailCase{"@abc.nl", false},      // nothing before "@"
                                           EmailCase{"jan", false},          // no "@"
                                           EmailCase{"j an@abc.nl", false},  // blank
                                           EmailCase{"jan@abcdnl", false},   // no dot
                                           EmailCase{"j.de-v_r@mail.example.com", true},
                                           EmailCase{"jän@abc.nl", false})); // letters outside A-Z

// The form a new customer leaves when only the surname is typed.
CustomerForm named(const char *surname = "Jansen")
{
    // Every other field keeps its default value.
    CustomerForm form;
    form.sirName = QString::fromUtf8(surname);
    return form;
}

struct WarningCase {
    const char *what;
    // Applied to the named() form before validating, so each case changes only what it tests.
    std::function<void(CustomerForm &)> change;
    std::string project;
    int language;
    const char *field; // nullptr: passes
    const char *text;
};

void PrintTo(const WarningCase &c, std::ostream *out)
{
    *out << c.what;
}

class Validation : public ::testing::TestWithParam<WarningCase> {
protected:
    // Runs once before the suite's cases, so the expected messages are in Dutch.
    static void SetUpTestSuite() { terminal::applyLanguage(0); }
};

TEST_P(Validation, GivesTheFirstFailingCheckAtItsField)
{
    const WarningCase &c = GetParam();
    CustomerForm form = named();
    c.change(form);
    const std::optional<FieldWarning> warning = ValidateCustomerData(form, {c.project, c.language});
    if (!c.field) {
        // gtest evaluates the streamed text only when the assertion fails, which is exactly when
        // warning holds a value.
        EXPECT_FALSE(warning) << c.what << ": " << warning->text.toStdString();
        return;
    }
    ASSERT_TRUE(warning) << c.what;
    EXPECT_EQ(warning->field, QString::fromLatin1(c.field)) << c.what;
    EXPECT_EQ(warning->text, QString::fromUtf8(c.text)) << c.what;
}

void set(QString CustomerForm::*field, const char *value, CustomerForm &form)
{
    form.*field = QString::fromUtf8(value);
}

// A phone or mobile number needs 10 digits, with blanks ignored. Projects 121227, 900100 and
// 650001 and language 1 skip that check.
INSTANTIATE_TEST_SUITE_P(
    Cases, Validation,
    ::testing::Values(
        WarningCase{"blank surname", [](CustomerForm &f) { set(&CustomerForm::sirName, "   ", f); }, "220100", 0,
                    "edtSirName", "Verplicht veld"},
        WarningCase{"nine digits", [](CustomerForm &f) { set(&CustomerForm::phone, "06 1234 567", f); }, "220100", 0,
                    "edtPhone", "Telefoonnumer dient uit 10 cijfers te bestaan"},
        WarningCase{"ten digits with blanks", [](CustomerForm &f) { set(&CustomerForm::phone, "06 12 34 56 78", f); },
                    "220100", 0, nullptr, nullptr},
        WarningCase{"short mobile", [](CustomerForm &f) { set(&CustomerForm::mobile, "0612", f); }, "220100", 0,
                    "edtMobile", "Mobiel nummer dient uit 10 cijfers te bestaan"},
        WarningCase{"121227 unchecked", [](CustomerForm &f) { set(&CustomerForm::phone, "123", f); }, "121227", 0,
                    nullptr, nullptr},
        WarningCase{"9 project unchecked", [](CustomerForm &f) { set(&CustomerForm::phone, "123", f); }, "900100", 0,
                    nullptr, nullptr},
        WarningCase{"65 project unchecked", [](CustomerForm &f) { set(&CustomerForm::phone, "123", f); }, "650001", 0,
                    nullptr, nullptr},
        WarningCase{"English unchecked", [](CustomerForm &f) { set(&CustomerForm::phone, "123", f); }, "220100", 1,
                    nullptr, nullptr},
        WarningCase{"bad e-mail", [](CustomerForm &f) { set(&CustomerForm::email, "jan@a.nl", f); }, "220100", 0,
                    "edtEmailAddress", "Ongeldig formaat e-mail adres"},
        WarningCase{"required hidden field is skipped",
                    [](CustomerForm &f) { f.required = {{QStringLiteral("edtCity"), false, QString()}}; }, "220100", 0,
                    nullptr, nullptr},
        WarningCase{"required shown field",
                    [](CustomerForm &f) {
                        // Each required entry holds the field name, whether it is shown, and its
                        // text. Only shown entries are checked, and a blank text counts as
                        // missing.
                        f.required = {{QStringLiteral("edtStreet"), true, QStringLiteral("x")},
                                      {QStringLiteral("edtCity"), true, QStringLiteral(" ")}};
                    },
                    "220100", 0, "edtCity", "Verplicht veld"},
        WarningCase{"surname before e-mail",
                    [](CustomerForm &f) {
                        set(&CustomerForm::sirName, "", f);
                        set(&CustomerForm::email, "x", f);
                    },
                    "220100", 0, "edtSirName", "Verplicht veld"},
        WarningCase{"extra number", [](CustomerForm &f) { f.extras[2] = {QStringLiteral("12a"), {}, true, false, 2}; },
                    "220100", 0, "edtExtra3", "Voer een heel getal in"},
        WarningCase{"extra date", [](CustomerForm &f) { f.extras[0] = {QStringLiteral("31-2-2020"), {}, true, false, 3}; },
                    "220100", 0, "edtExtra1", "Voer een geldige datum in volgens formaat: d-m-jjjj"},
        WarningCase{"extra time", [](CustomerForm &f) { f.extras[1] = {QStringLiteral("25:00"), {}, true, false, 4}; },
                    "220100", 0, "edtExtra2", "Voer een geldige tijd in volgens formaat: u:mm"},
        WarningCase{"extra date and time",
                    [](CustomerForm &f) { f.extras[6] = {QStringLiteral("1-2-2020"), {}, true, false, 7}; }, "220100", 0,
                    "edtExtra7", "Voer een geldige datum/tijd in volgens formaat: d-m-jjjj u:mm"},
        WarningCase{"good extras",
                    [](CustomerForm &f) {
                        // Kind 2 needs a whole number, kind 3 a d-m-yyyy date, kind 4 a u:mm time,
                        // and kind 7 both. Failing cases report edtExtra with the one-based slot
                        // number.
                        f.extras[0] = {QStringLiteral("42"), {}, true, false, 2};
                        f.extras[1] = {QStringLiteral("1-2-2020 9:05"), {}, true, false, 7};
                        // A hidden extra is not checked, even when its text does not fit its kind.
                        f.extras[2] = {QStringLiteral("abc"), {}, false, false, 2}; // hidden: not checked
                    },
                    "220100", 0, nullptr, nullptr}));

// Dates up to 18-2-1900 and text that is not a date come back empty. Later dates come back exactly
// as typed, "/" included.
TEST(BirthDate, IsClearedUnlessAfterTheEighteenthOfFebruary1900)
{
    EXPECT_EQ(checkedBirthDate(QStringLiteral("1-1-1900")), QString());
    EXPECT_EQ(checkedBirthDate(QStringLiteral("31-12-1899")), QString());
    EXPECT_EQ(checkedBirthDate(QStringLiteral("18-2-1900")), QString());
    EXPECT_EQ(checkedBirthDate(QStringLiteral("19-2-1900")), QStringLiteral("19-2-1900"));
    EXPECT_EQ(checkedBirthDate(QStringLiteral("3/4/1975")), QStringLiteral("3/4/1975"));
    EXPECT_EQ(checkedBirthDate(QStringLiteral("morgen")), QString());
}

} // namespace
