// When the keyboard hook starts, when the hidden field's keys count, the card-type switch, and
// keys arriving through KeyInput (the timer, the hook's own thread).
#include "FakeKeyboardHook.h"

#include <CardInputModes.h>
#include <KeyCodes.h>
#include <KeyInput.h>

#include <TerminalSettings.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>


using namespace devices::input;

namespace {

// One row of the startup table: the settings this test varies and whether the hook is expected to
// start.
struct HookCase {
    const char *what;
    int cardreadertype;
    bool switchCardType;
    bool useKeyboardHook;
    bool club2control;
    bool starts;
};

TEST(CardInputModes, HookStartsWhereKeysMayCarryCards)
{
    // Reader type 2 starts the hook only with useKeyboardHook; type 1 also needs SWITCHCARDTYPE;
    // club2control together with the switch keeps it off.
    const std::vector<HookCase> cases = {
        {"keyboard mode with the hook", 2, false, true, false, true},
        {"keyboard mode without the hook", 2, false, false, false, false},
        {"chip mode with the hook", 1, false, true, false, false},
        {"chip mode that may switch", 1, true, true, false, true},
        {"reader type 4", 4, false, true, false, true},
        {"the balance on the chip", 2, true, true, true, false},
    };
    for (const HookCase &c : cases) {
        terminal::TerminalSettings s;
        s.cardreadertype = c.cardreadertype;
        s.SWITCHCARDTYPE = c.switchCardType;
        s.useKeyboardHook = c.useKeyboardHook;
        s.club2control = c.club2control;
        EXPECT_EQ(hookStartsAtStartup(s), c.starts) << c.what;
    }
}

TEST(CardInputModes, HiddenFieldPassesKeysOnlyWhenNothingElseReadsThem)
{
    // With nothing else reading keys the hidden field passes them; any one of the three flags
    // stops it.
    EXPECT_TRUE(dummyFieldPassesKeys({}));
    EXPECT_FALSE(dummyFieldPassesKeys({.productScanShown = true}));
    EXPECT_FALSE(dummyFieldPassesKeys({.cameraMode = true}));
    EXPECT_FALSE(dummyFieldPassesKeys({.hookRunning = true}));
}

TEST(CardInputModes, SwitchGoesBetweenKeyboardAndTheChipReader)
{
    // The partner depends on the starting type: built from 2 it toggles 2 and 1, built from 4 it
    // toggles 4 and 2.
    const CardReaderSwitch fromKeyboard(2);
    EXPECT_EQ(fromKeyboard.switched(2), 1);
    EXPECT_EQ(fromKeyboard.switched(1), 2);
    const CardReaderSwitch fromReaderFour(4);
    EXPECT_EQ(fromReaderFour.switched(4), 2);
    EXPECT_EQ(fromReaderFour.switched(2), 4);
    EXPECT_EQ(switchCardTypeHint(true, 0), QStringLiteral("Overschakelen naar chipkaart"));
    EXPECT_EQ(switchCardTypeHint(false, 3), QStringLiteral("Switch to barcode"));
}

using ThreadedHook = devices::input::testing::FakeKeyboardHook;

// QCoreApplication holds argc by reference and uses argv, so both live in the same struct and are
// declared before it, which makes them initialised first.
struct App {
    int argc = 1;
    char name[8] = "test";
    char *argv[1] = {name};
    QCoreApplication app{argc, argv};
};

TEST(KeyInput, CodesGoOutOnePeriodAfterTheLastKey)
{
    App app;
    KeyInput input;
    // The last argument becomes the timer's interval, as the next check shows.
    input.configure("220100", 0, 0, 500);
    EXPECT_EQ(input.timer()->interval(), 500);
    EXPECT_EQ(input.timer()->objectName(), QStringLiteral("KeyInputTimer"));
    QSignalSpy codes(&input, &KeyInput::codeCollected);
    // Two codes typed within one period are one code.
    for (char16_t key : std::u16string_view(u"12345"))
        input.KeyDownWithTimer(key);
    EXPECT_TRUE(input.timer()->isActive());
    for (char16_t key : std::u16string_view(u"67890"))
        input.KeyDownWithTimer(key);
    EXPECT_EQ(codes.count(), 0);
    // The timeout slot is called directly, so the test needs no real wait; it emits the whole
    // buffer as one code and stops the timer.
    input.KeyInputTimerTimer();
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes.at(0).at(0).toString(), QStringLiteral("1234567890"));
    EXPECT_FALSE(input.timer()->isActive());
}

TEST(KeyInput, HookKeysArriveOnTheReceiversThread)
{
    App app;
    KeyInput input;
    input.configure("220100", 0, 0, 0);
    auto hook = std::make_shared<ThreadedHook>();
    input.setHookDevice(hook);
    EXPECT_EQ(input.startHook(), KeyboardHookDevice::StartResult::Started);
    EXPECT_TRUE(input.hookRunning());
    // The fake calls the sink on its own thread and joins it, so the keys must already be queued
    // to the receiver's thread when it returns.
    hook->typeFromThread(u"2201000001\r");
    EXPECT_TRUE(input.collector().buffer().isEmpty()); // queued, not yet handled
    QCoreApplication::processEvents();
    // The carriage return stays out of the buffer and is recorded as Enter.
    EXPECT_EQ(input.collector().buffer(), QStringLiteral("2201000001"));
    EXPECT_TRUE(input.collector().enterSeen());
    EXPECT_TRUE(input.timer()->isActive());

    // Restarting a running hook calls start again, so the fake counts two starts.
    input.restartHook();
    EXPECT_EQ(hook->starts, 2);
    input.stopHook();
    input.restartHook(); // a stopped hook stays stopped
    EXPECT_EQ(hook->starts, 2);
    EXPECT_FALSE(input.hookRunning());
}

TEST(KeyInput, MissingLibraryLeavesTheHookOff)
{
    App app;
    KeyInput input;
    // A library path that does not exist makes startHook report LibraryMissing, and the hook stays
    // off.
    input.setHookDevice(std::make_shared<LibraryKeyboardHook>(QStringLiteral("/nonexistent/libKeyboardHook.so")));
    EXPECT_EQ(input.startHook(), KeyboardHookDevice::StartResult::LibraryMissing);
    EXPECT_FALSE(input.hookRunning());
}

} // namespace
