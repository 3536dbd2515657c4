// Key sequences on the amount field, each step with the text it must show.
#include "AmountEntry.h"
#include "EntryRules.h"
#include "EntryTexts.h"

#include <ProjectDeviations.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace transactions {
namespace {

// One key: a digit '0'..'9', ',' the on-screen comma, 'k' the keyboard comma, 'p' the keypad
// dialog's comma, 'C' Clear.
void press(AmountEntry &entry, char key)
{
    // Any other character is ignored, so a key string can drive only the five entry actions above.
    if (key >= '0' && key <= '9')
        entry.typeDigit(key - '0');
    else if (key == ',')
        entry.pressComma();
    else if (key == 'k')
        entry.keyboardComma();
    else if (key == 'p')
        entry.keypadComma();
    else if (key == 'C')
        entry.clear();
}

// One parameterised case. Its name becomes the test suffix, and texts needs one entry per key or
// the size assertion stops the test.
struct Sequence {
    const char *name;
    EntryMode mode;
    std::string keys;
    std::vector<const char *> texts; // after each key
    int value;                       // read at Ok
};

class EntrySequences : public ::testing::TestWithParam<Sequence> {};

TEST_P(EntrySequences, ShowTheTextAfterEachKey)
{
    const Sequence &s = GetParam();
    AmountEntry entry(s.mode);
    ASSERT_EQ(s.keys.size(), s.texts.size());
    for (std::size_t i = 0; i < s.keys.size(); ++i) {
        press(entry, s.keys[i]);
        // The message names the index and the key, so a broken sequence shows the first step that
        // diverged.
        EXPECT_EQ(entry.text().toStdString(), s.texts[i]) << "after key " << i << " '" << s.keys[i] << "'";
    }
    // The value is read only after the whole sequence, so it checks what Ok would book and not any
    // intermediate value.
    EXPECT_EQ(entry.value(), s.value);
}

// In cents mode digits fill from the right until a comma. After it, a third decimal replaces the
// last one and a fourth is ignored: "12,579" goes 12,00, 12,50, 12,57, then 12,59 (1259), and
// "1,2345" stops at 1,24. Ten nines in whole-number mode still show but read 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, EntrySequences,
    ::testing::Values(
        Sequence{"FillsFromTheRight", EntryMode::Cents, "1234", {"0,01", "0,12", "1,23", "12,34"}, 1234},
        Sequence{"CommaMakesTheDigitsWhole", EntryMode::Cents, "12,579",
                 {"0,01", "0,12", "12,00", "12,50", "12,57", "12,59"}, 1259},
        Sequence{"ThirdDecimalIgnored", EntryMode::Cents, "1,2345", {"0,01", "1,00", "1,20", "1,23", "1,24", "1,24"}, 124},
        Sequence{"SingleDigitBecomesWhole", EntryMode::Cents, "5,", {"0,05", "5,00"}, 500},
        Sequence{"CommaFirstTakesDecimals", EntryMode::Cents, ",5", {"0,00", "0,50"}, 50},
        Sequence{"CommaAfterThreeDigitsIgnored", EntryMode::Cents, "123,", {"0,01", "0,12", "1,23", "1,23"}, 123},
        Sequence{"SecondCommaIgnored", EntryMode::Cents, "1,,", {"0,01", "1,00", "1,00"}, 100},
        Sequence{"KeyboardCommaAfterOneDigit", EntryMode::Cents, "5k2", {"0,05", "5,00", "5,20"}, 520},
        Sequence{"KeyboardCommaAfterTwoDigitsDoesNothing", EntryMode::Cents, "12k", {"0,01", "0,12", "0,12"}, 12},
        Sequence{"KeypadCommaRestartsTheText", EntryMode::Cents, "5p7", {"0,05", "0,00", "00,07"}, 7},
        Sequence{"ClearStartsAgain", EntryMode::Cents, "12,5C3", {"0,01", "0,12", "12,00", "12,50", "0,00", "0,03"}, 3},
        Sequence{"OnlyOneLeadingZeroIsDropped", EntryMode::Cents, "0057", {"0,00", "0,00", "0,05", "00,57"}, 57},
        Sequence{"WholeNumbersAppend", EntryMode::WholeNumber, "150", {"1", "15", "150"}, 150},
        Sequence{"WholeNumberIgnoresTheComma", EntryMode::WholeNumber, "1,2", {"1", "1", "12"}, 12},
        Sequence{"WholeNumberOverflowReadsZero", EntryMode::WholeNumber, "9999999999",
                 {"9", "99", "999", "9999", "99999", "999999", "9999999", "99999999", "999999999", "9999999999"}, 0}),
    [](const ::testing::TestParamInfo<Sequence> &info) { return std::string(info.param.name); });

// In cents, 214748364 shows 2147483,64. A 7 makes 2147483647, the int maximum, and a further 1 is
// refused while the text, digit count and typed value stay as they were.
TEST(AmountEntry, DigitThatOverflowsTheTypedValueChangesNothing)
{
    AmountEntry entry(EntryMode::Cents);
    for (char c : std::string("214748364"))
        entry.typeDigit(c - '0');
    ASSERT_EQ(entry.text().toStdString(), "2147483,64");
    EXPECT_TRUE(entry.typeDigit(7)); // 2147483647 still fits
    EXPECT_FALSE(entry.typeDigit(1));
    EXPECT_EQ(entry.text().toStdString(), "21474836,47");
    EXPECT_EQ(entry.digitCount(), 10);
    EXPECT_EQ(entry.typedValue(), 2147483647);
}

// Both modes become over long at ten characters of text: ten digits in whole-number mode, or nine
// digits plus the comma in cents.
TEST(AmountEntry, CardNumberTypedByAReaderIsOverLongAtItsTenthCharacter)
{
    AmountEntry whole(EntryMode::WholeNumber);
    for (char c : std::string("123456789"))
        whole.typeDigit(c - '0');
    EXPECT_FALSE(whole.overLong());
    whole.typeDigit(0);
    EXPECT_TRUE(whole.overLong()); // the key after this one locks the panel

    AmountEntry cents(EntryMode::Cents);
    for (char c : std::string("12345678"))
        cents.typeDigit(c - '0');
    EXPECT_FALSE(cents.overLong()); // "123456,78"
    cents.typeDigit(9);
    EXPECT_TRUE(cents.overLong());
}

// Busy and commit-shown are separate states. Busy also blocks clear, while commit-shown lets clear
// through.
TEST(AmountEntry, BusyMakesEveryKeyInertAndTheCommitButtonHoldsDigits)
{
    AmountEntry entry(EntryMode::Cents);
    entry.typeDigit(4);
    entry.setBusy(true);
    EXPECT_FALSE(entry.typeDigit(5));
    EXPECT_FALSE(entry.pressComma());
    EXPECT_FALSE(entry.keyboardComma());
    EXPECT_FALSE(entry.clear());
    EXPECT_EQ(entry.text().toStdString(), "0,04");

    entry.setBusy(false);
    entry.setCommitShown(true);
    EXPECT_FALSE(entry.typeDigit(5));
    EXPECT_FALSE(entry.pressComma());
    EXPECT_TRUE(entry.clear()); // Clear returns from the confirmed state to entry
    EXPECT_EQ(entry.text().toStdString(), "0,00");
}

TEST(AmountEntry, ValueOfTextWithoutCommas)
{
    // valueOf drops the comma and reads the digits, so "05,71" is 571. Empty text, letters and an
    // eleven-digit number that exceeds int all read 0.
    EXPECT_EQ(AmountEntry::valueOf(QStringLiteral("12,34")), 1234);
    EXPECT_EQ(AmountEntry::valueOf(QStringLiteral("05,71")), 571);
    EXPECT_EQ(AmountEntry::valueOf(QStringLiteral("")), 0);
    EXPECT_EQ(AmountEntry::valueOf(QStringLiteral("12a")), 0);
    EXPECT_EQ(AmountEntry::valueOf(QStringLiteral("99999999999")), 0);
}

TEST(EntryRules, ModesFollowDirectionCardAndProject)
{
    const CardEntryModes points{true, false};
    const CardEntryModes money{false, true};
    // Points cards take whole numbers in both directions and money cards take cents. The last case
    // shows the third argument switching a money card's subtract to whole numbers.
    EXPECT_EQ(entryModeFor(true, points, false), EntryMode::WholeNumber);
    EXPECT_EQ(entryModeFor(false, points, false), EntryMode::WholeNumber); // subtract without currency
    EXPECT_EQ(entryModeFor(true, money, false), EntryMode::Cents);
    EXPECT_EQ(entryModeFor(false, money, false), EntryMode::Cents);
    EXPECT_EQ(entryModeFor(false, money, true), EntryMode::WholeNumber);

    // Gift, discount and company cards always take money.
    for (int type : {2, 3, 5}) {
        const CardEntryModes m = entryModesForCard(true, false, type);
        EXPECT_FALSE(m.pointsInput) << type;
        EXPECT_TRUE(m.currencyDisplay) << type;
    }
    EXPECT_TRUE(entryModesForCard(true, false, 1).pointsInput);

    // For this project the answer depends on the value: 100000 gives true and 100001 false. The
    // other project answers false even for 5.
    const ProjectDeviations linked = projectDeviations("900406");
    EXPECT_TRUE(takesWholeNumbers(linked, 100000));
    EXPECT_FALSE(takesWholeNumbers(linked, 100001));
    EXPECT_FALSE(takesWholeNumbers(projectDeviations("220100"), 5));
}

TEST(EntryRules, BalanceGateAndUpgradeAmount)
{
    const ProjectDeviations gated = projectDeviations("021220");
    // The gated project refuses add from 500 upward, so 499 passes; an ungated project never
    // refuses, even at 100000.
    EXPECT_FALSE(addRefusedForBalance(gated, 499));
    EXPECT_TRUE(addRefusedForBalance(gated, 500));
    EXPECT_FALSE(addRefusedForBalance(projectDeviations("220100"), 100000));

    // upgradeAmount reads the displayed text as cents and gives no amount for zero.
    EXPECT_EQ(upgradeAmount(QStringLiteral("25,00")), 2500);
    EXPECT_EQ(upgradeAmount(QStringLiteral("0,00")), std::nullopt);
}

TEST(EntryTexts, LabelsByLanguageAndProject)
{
    const ProjectDeviations none;
    const ProjectDeviations points = projectDeviations("181016");
    // Languages 4 and 3 pick the fifth and fourth table entries. With the points project, the
    // cents label is "Punten" in any language, and whole numbers get it only when captions are
    // applied in language 0.
    EXPECT_EQ(entryLabel(EntryMode::Cents, 4, none), QStringLiteral("H\u00f6he"));
    EXPECT_EQ(entryLabel(EntryMode::WholeNumber, 3, none), QStringLiteral("Znesek"));
    EXPECT_EQ(entryLabel(EntryMode::Cents, 1, points), QStringLiteral("Punten"));
    EXPECT_EQ(entryLabel(EntryMode::WholeNumber, 1, points), QStringLiteral("Number"));
    EXPECT_EQ(entryLabel(EntryMode::WholeNumber, 0, points, true), QStringLiteral("Punten"));
    EXPECT_EQ(directionLabel(true, 0, projectDeviations("130128")), QString());
    EXPECT_EQ(directionLabel(false, 0, projectDeviations("130128")), QStringLiteral("Afschrijven"));
    // kInputTooBig has a null entry for language 4, and the test expects pick to fall back to the
    // English text there.
    EXPECT_EQ(entrytexts::kInputTooBig.pick(4), QStringLiteral("Input is too big. Remove card"));
}

} // namespace
} // namespace transactions
