// The key buffer with the project's key translation, and the key codes of Qt's key presses.
#include <CardInputModes.h>
#include <KeyCodes.h>
#include <KeyCollector.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace devices::input;

namespace {

// Short aliases for the special key codes keep the case table readable.
constexpr int kAlt = kKeyAlt;
constexpr int kShift = kKeyShift;
constexpr int kEnter = kKeyEnter;

// Each UTF-16 unit of the text becomes one key code; u"12" gives {49, 50}.
std::vector<int> keys(std::u16string_view typed)
{
    return {typed.begin(), typed.end()};
}

// Appends b to a copy of a, so key sequences can be joined inline in the table.
std::vector<int> operator+(std::vector<int> a, const std::vector<int> &b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct CollectCase {
    const char *what;
    std::string project;
    int organisation;
    int terminalNumber;
    std::vector<int> keys;
    std::u16string collected;
};

TEST(KeyCollector, CollectsWhatTheProjectsReadersMean)
{
    // Outside the 65 series only the Q survives, because the other characters are dropped; on
    // 650001 the eleven characters map in order to 0 to 9 and then A.
    const std::u16string belgianRow = u"\u00e0&\u00e9\"'(\u00a7\u00e8!\u00e7Q";
    // Keys after Enter are not collected ("123" after it is lost). 650104 and 650116 drop the key
    // after Alt, and 650101 keeps only digits at organisation 4 on terminals 6 and 7.
    const std::vector<CollectCase> cases = {
        {"ten digits, Enter, three more", "220100", 0, 0, keys(u"1234567890") + std::vector<int>{kEnter} + keys(u"123"),
         u"1234567890"},
        {"digits and both letter cases; other characters dropped", "220100", 0, 0, keys(u"12-aZ.b \u00e9"), u"12aZb"},
        {"the Belgian row outside the 65-series", "220100", 0, 0, keys(belgianRow), u"Q"},
        {"the Belgian row on a 65-series project", "650001", 0, 0, keys(belgianRow), u"0123456789A"},
        {"650104: Alt, x gives nothing for x", "650104", 0, 0, std::vector<int>{kAlt} + keys(u"x1"), u"1"},
        {"650104: Shift counts for nothing, the key after it does", "650104", 0, 0,
         keys(u"1") + std::vector<int>{kShift} + keys(u"A2"), u"1A2"},
        {"650116 as 650104", "650116", 0, 0, std::vector<int>{kAlt, '7', '8'}, u"8"},
        {"the key after Alt elsewhere in the series", "650001", 0, 0, std::vector<int>{kAlt, '7', '8'}, u"78"},
        {"650101 at organisation 4, terminal 6: digits only", "650101", 4, 6, keys(u"12AB\u00e93"), u"1223"},
        {"650101 at organisation 4, terminal 7", "650101", 4, 7, keys(u"9z"), u"9"},
        {"650101 on another terminal", "650101", 4, 5, keys(u"12AB"), u"12AB"},
        {"650101 at another organisation", "650101", 3, 6, keys(u"12AB"), u"12AB"},
    };
    // A fresh collector for each case, so no buffer or Enter state carries over.
    for (const CollectCase &c : cases) {
        KeyCollector collector(KeyTranslator(c.project, c.organisation, c.terminalNumber));
        for (int key : c.keys)
            collector.keyDown(key);
        EXPECT_EQ(collector.take().toStdU16String(), c.collected) << c.what;
    }
}

TEST(KeyCollector, TakingEmptiesTheBufferAndEndsTheEnterPause)
{
    KeyCollector collector(KeyTranslator("220100", 0, 0));
    for (int key : keys(u"12"))
        collector.keyDown(key);
    // After Enter the 3 is not buffered; take() clears the Enter flag, so the 4 is collected
    // again.
    collector.keyDown(kEnter);
    collector.keyDown('3');
    EXPECT_TRUE(collector.enterSeen());
    EXPECT_EQ(collector.take(), QStringLiteral("12"));
    EXPECT_FALSE(collector.enterSeen());
    collector.keyDown('4');
    EXPECT_EQ(collector.take(), QStringLiteral("4"));
}

TEST(KeyCollector, IntervalIsTheStationsWhenAboveZero)
{
    // A station interval of zero or below falls back to 200 ms.
    EXPECT_EQ(keyInputInterval(0), 200);
    EXPECT_EQ(keyInputInterval(-5), 200);
    EXPECT_EQ(keyInputInterval(500), 500);
}

TEST(KeyCollector, KeyCodesOfQtKeyPresses)
{
    // Return and Enter both give kKeyEnter and modifiers get their own codes. Printable keys take
    // their text's character code (é gives 233); F5, and a euro sign under Key_unknown, give
    // kKeyNone.
    EXPECT_EQ(keyCodeOf(Qt::Key_Return, QStringLiteral("\r")), kKeyEnter);
    EXPECT_EQ(keyCodeOf(Qt::Key_Enter, QStringLiteral("\r")), kKeyEnter);
    EXPECT_EQ(keyCodeOf(Qt::Key_Shift, QString()), kKeyShift);
    EXPECT_EQ(keyCodeOf(Qt::Key_Alt, QString()), kKeyAlt);
    EXPECT_EQ(keyCodeOf(Qt::Key_7, QStringLiteral("7")), '7');
    EXPECT_EQ(keyCodeOf(Qt::Key_A, QStringLiteral("a")), 'a');
    EXPECT_EQ(keyCodeOf(Qt::Key_Eacute, QStringLiteral("\u00e9")), 233);
    EXPECT_EQ(keyCodeOf(Qt::Key_F5, QString()), kKeyNone);
    EXPECT_EQ(keyCodeOf(Qt::Key_unknown, QStringLiteral("\u20ac")), kKeyNone);
}

} // namespace
