// The receipt text a booking hands over, the copies, and the amount helpers.
#include "ReceiptTestSupport.h"

#include <ReceiptCopies.h>
#include <ReceiptText.h>

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

using namespace devices;

namespace {

// One table row: project code, language number, add or subtract, money or points balance, the
// showAmount option, the card number and the exact text expected.
struct TextCase {
    const char *name;
    std::string project;
    int language;
    bool add;
    bool money;
    bool showAmount;
    long long card;
    const char16_t *expected;
};

// Lets gtest print a failing case by its name instead of the raw bytes of the struct.
void PrintTo(const TextCase &c, std::ostream *os)
{
    *os << c.name;
}

// A money balance starts at 1000 cents and books 255; a points balance starts at 500 and books
// 200. Project 900406 enters 30 but books 33, so its new balance is 500 ± 33.
BookingReceipt booking(const TextCase &c)
{
    BookingReceipt b;
    b.bookedAt = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    b.cardNumber = c.card;
    b.add = c.add;
    b.balanceIsMoney = c.money;
    b.oldBalance = c.money ? 1000 : 500;
    b.enteredValue = c.project == "900406" ? 30 : 2550;
    b.bookedValue = c.money ? 255 : (c.project == "900406" ? 33 : 200);
    b.firstName = QStringLiteral("Jan");
    b.namePrefix = QStringLiteral("van");
    b.surname = QStringLiteral("Dijk");
    return b;
}

class ReceiptTextTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReceiptTextTable, BuildsTheLayoutOfProjectAndLanguage)
{
    const TextCase &c = GetParam();
    // The options are given as project, language and showAmount, in that order.
    const QString text =
        receiptText(booking(c), {c.project, c.language, c.showAmount}, receipt_testing::euroFormatter());
    EXPECT_EQ(text.toStdString(), QString::fromUtf16(c.expected).toStdString());
}

// Traces: 1000 + 255 = 1255 prints as "€ 12,55" and 500 − 200 = 300. Card 42 is padded to "00042"
// while 1234567 and 100000 print as they are. English label widths differ between adding and
// subtracting, language 4 takes the English text, and French prints the amount even with
// showAmount off. Projects 300019 and 301234 take the same labels in languages 0 and 1, show the
// new points balance as money (700 → "€ 7,00") and end with a signature block.
INSTANTIATE_TEST_SUITE_P(
    Layouts, ReceiptTextTable,
    ::testing::Values(
        TextCase{"DutchAddMoney", "123456", 0, true, true, true, 42,
                 u"Datum       : 05-03-2024 14:07|Naam        : Jan van Dijk|Pasnummer   : 00042||Bedrag: € 25,50|"
                 u"Oude saldo  : € 10,00|Bijgeboekt  : € 2,55|Nieuw saldo : € 12,55|"},
        TextCase{"DutchAddWithoutAmount", "123456", 0, true, false, false, 42,
                 u"Datum       : 05-03-2024 14:07|Naam        : Jan van Dijk|Pasnummer   : 00042||"
                 u"Oude saldo  : 500|Bijgeboekt  : 200|Nieuw saldo : 700|"},
        TextCase{"DutchSubtractPoints", "123456", 0, false, false, true, 42,
                 u"Datum       : 05-03-2024 14:07|Naam        : Jan van Dijk|Pasnummer   : 00042||"
                 u"Oude saldo  : 500|Afgeboekt   : 200|Nieuw saldo : 300|"},
        TextCase{"EnglishAddWithoutAmount", "123456", 1, true, true, false, 42,
                 u"Date       : 05-03-2024 14:07||Card number: 00042|Old balance: € 10,00|Added      : € 2,55|"
                 u"New balance: € 12,55"},
        TextCase{"EnglishSubtractWithoutAmount", "123456", 1, false, true, false, 42,
                 u"Date         : 05-03-2024 14:07||Card number  : 00042|Old balance  : € 10,00|"
                 u"Subtracted   : € 2,55|New balance  : € 7,45"},
        TextCase{"GermanSubtractTakesEnglish", "123456", 4, false, false, true, 1234567,
                 u"Date         : 05-03-2024 14:07||Card number  : 1234567|Amount: € 25,50|Old balance  : 500|"
                 u"Subtracted   : 200|New balance  : 300"},
        TextCase{"FrenchAdd", "123456", 5, true, true, true, 42,
                 u"Date         : 05-03-2024 14:07||Numéro carte : 00042|Montant: € 25,50|Vieux solde  : € 10,00|"
                 u"Ajouté       : € 2,55|Nouveau solde: € 12,55"},
        TextCase{"FrenchSubtractAlwaysShowsAmount", "123456", 5, false, false, false, 42,
                 u"Date         : 05-03-2024 14:07||Numéro carte : 00042|Montant      : € 25,50|Vieux solde  : 500|"
                 u"Déduit       : 200|Nouveau solde: 300"},
        TextCase{"Project3AddInDutch", "300019", 0, true, false, true, 42,
                 u"Datum           : 05-03-2024 14:07||Številka kartice: 00042|Znesek nakupa   : € 25,50|"
                 u"Staro stanje    : 500|Dodano          : 200|Novo stanje     : € 7,00||Podpis||"},
        TextCase{"Project3SubtractInEnglish", "301234", 1, false, false, false, 42,
                 u"Datum           : 05-03-2024 14:07||Številka kartice: 00042||Staro stanje    : 500|"
                 u"Odvzeto         : 200|Novo stanje     : € 3,00||Podpis|||"},
        TextCase{"Points900406Add", "900406", 1, true, false, true, 42,
                 u"Date       : 05-03-2024 14:07||Card number: 00042|Old balance: 500|Added      : 30 points|"
                 u"New balance: 533"},
        TextCase{"Points900406Subtract", "900406", 4, false, false, true, 100000,
                 u"Date         : 05-03-2024 14:07||Card number  : 100000|Old balance  : 500|"
                 u"Subtracted   : 30 points|New balance  : 467"},
        TextCase{"Project900406AboveLimitIsEnglish", "900406", 1, true, false, false, 100001,
                 u"Date       : 05-03-2024 14:07||Card number: 100001|Old balance: 500|Added      : 33|"
                 u"New balance: 533"},
        TextCase{"Project900406InDutchIsDutch", "900406", 0, false, false, true, 42,
                 u"Datum       : 05-03-2024 14:07|Naam        : Jan van Dijk|Pasnummer   : 00042||"
                 u"Oude saldo  : 500|Afgeboekt   : 33|Nieuw saldo : 467|"}),
    [](const ::testing::TestParamInfo<TextCase> &info) { return std::string(info.param.name); });

// A one-letter first name gives way to the initials; a longer one is used as it is, followed by
// the prefix; with neither, the name starts at the prefix.
TEST(ReceiptText, HolderNameTakesInitialsForAOneLetterFirstName)
{
    BookingReceipt b;
    b.firstName = QStringLiteral("J");
    b.initials = QStringLiteral("J.P.");
    b.surname = QStringLiteral("Dijk");
    EXPECT_EQ(receiptHolderName(b), QStringLiteral("J.P. Dijk"));
    b.firstName = QStringLiteral("Jo");
    b.namePrefix = QStringLiteral("de");
    EXPECT_EQ(receiptHolderName(b), QStringLiteral("Jo de Dijk"));
    b.firstName.clear();
    b.initials.clear();
    EXPECT_EQ(receiptHolderName(b), QStringLiteral("de Dijk"));
}

// "Ł" is replaced by "?" while "ü" stays, so the holder name reads "?ukasz Müller".
TEST(ReceiptText, LettersOutsideTheCodePageBecomeQuestionMarks)
{
    BookingReceipt b;
    b.bookedAt = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    b.firstName = QStringLiteral("Łukasz");
    b.surname = QStringLiteral("Müller");
    const QString text = receiptText(b, {"123456", 0, true}, receipt_testing::euroFormatter());
    EXPECT_TRUE(text.contains(QStringLiteral("Naam        : ?ukasz Müller|"))) << text.toStdString();
}

// 100 − 250 = −150 cents. The minus goes before the euro sign, and the English text without the
// amount ends at the balance line with no closing bar.
TEST(ReceiptText, NegativeBalancesTakeALeadingMinus)
{
    BookingReceipt b;
    b.bookedAt = QDateTime(QDate(2024, 3, 5), QTime(9, 0));
    b.add = false;
    b.balanceIsMoney = true;
    b.oldBalance = 100;
    b.bookedValue = 250;
    const QString text = receiptText(b, {"123456", 1, false}, receipt_testing::euroFormatter());
    EXPECT_TRUE(text.endsWith(QStringLiteral("New balance  : -€ 1,50"))) << text.toStdString();
}

// A positive PrintCopies is taken as it is. For 0 or −1 the project decides: codes starting with 9
// give 1, 300019 gives 3, and the other codes here give 2.
TEST(ReceiptCopies, FollowPrintCopiesElseTheProjectCode)
{
    struct Case {
        int printCopies;
        const char *project;
        int copies;
    };
    for (const Case &c : {Case{0, "123456", 2}, Case{0, "900405", 1}, Case{0, "912345", 1}, Case{0, "300019", 3},
                          Case{-1, "300018", 2}, Case{4, "123456", 4}, Case{4, "900405", 4}, Case{1, "300019", 1}})
        EXPECT_EQ(receiptCopies(c.printCopies, c.project), c.copies) << c.printCopies << " " << c.project;
}

// 1025 × 6 / 100 = 61.5 rounds up to the even 62, and 1075 × 6 / 100 = 64.5 rounds down to the
// even 64. Negative halves also go to the even neighbour (−2.5 → −2, −3.5 → −4), and 7 / 3 rounds
// to 2.
TEST(ReceiptAmounts, VatRoundsHalfToEven)
{
    EXPECT_EQ(vatCents(1000, 6), 60);
    EXPECT_EQ(vatCents(1025, 6), 62); // 61.5
    EXPECT_EQ(vatCents(1075, 6), 64); // 64.5
    EXPECT_EQ(vatCents(1025, 21), 215);
    EXPECT_EQ(divideHalfEven(-5, 2), -2);
    EXPECT_EQ(divideHalfEven(-7, 2), -4);
    EXPECT_EQ(divideHalfEven(7, 3), 2);
}

// intOr trims blanks but falls back to the default on trailing letters, on empty text and on the
// eleven-digit value. receiptAmount with no formatter gives a plain decimal point: "-12.50" for
// −1250 cents.
TEST(ReceiptAmounts, NumbersReadWithTheirDefault)
{
    EXPECT_EQ(intOr(QStringLiteral(" 12 "), -1), 12);
    EXPECT_EQ(intOr(QStringLiteral("12a"), -1), -1);
    EXPECT_EQ(intOr(QString(), 0), 0);
    EXPECT_EQ(intOr(QStringLiteral("99999999999"), 0), 0);
    EXPECT_EQ(receiptAmount(nullptr, -1250), QStringLiteral("-12.50"));
}

} // namespace
