// The main loop's rules without a window: count-down, slide states, service gesture, bar
// fitting and the exit question, driven by a manual clock where time matters.
#include "BarFitting.h"
#include "Clock.h"
#include "ExitQuestion.h"
#include "InactivityTimeout.h"
#include "KeyRules.h"
#include "MainLoopRules.h"
#include "ServiceGesture.h"
#include "SlideMachine.h"

#include <gtest/gtest.h>

// Failures show texts as text.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace terminal::mainloop {
namespace {

// ---------------------------------------------------------------- inactivity count-down

struct CountdownCase {
    // Milliseconds the manual clock is advanced, in one step, before the count-down is read.
    qint64 inactiveMs;
    // Expected label; an empty text means no number is shown.
    const char *label;
    bool expired;
};

class CountdownTable : public ::testing::TestWithParam<CountdownCase> {};

// Each row starts a fresh timer and reads it once, so a row depends only on its own elapsed time.
TEST_P(CountdownTable, LabelAndTimeOutFollowTheElapsedWholeSeconds)
{
    const CountdownCase c = GetParam();
    // The timer takes its time from this clock, and the clock moves only where the test calls
    // advance.
    ManualClock clock;
    InactivityTimer timer(clock);
    clock.advance(c.inactiveMs);
    const Countdown countdown = timer.countdown();
    // The millisecond input is streamed into the failure message so that a failing row names
    // itself.
    EXPECT_EQ(countdown.label, QString::fromLatin1(c.label)) << c.inactiveMs << " ms";
    EXPECT_EQ(countdown.expired, c.expired) << c.inactiveMs << " ms";
}

// Rows sit on both sides of whole seconds. 18 999 still shows nothing and 19 000 shows 10, so the
// label is 29 minus the whole seconds once that is 10 or less. 28 999 shows 1, 29 999 shows 0, and
// 30 000 expires with the label cleared.
INSTANTIATE_TEST_SUITE_P(
    Seconds, CountdownTable,
    ::testing::Values(CountdownCase{0, "", false}, CountdownCase{17'999, "", false},
                      // 29 - 18 = 11 is never shown.
                      CountdownCase{18'000, "", false}, CountdownCase{18'999, "", false},
                      CountdownCase{19'000, "10", false}, CountdownCase{19'500, "10", false},
                      CountdownCase{20'000, "9", false}, CountdownCase{24'000, "5", false},
                      CountdownCase{28'999, "1", false}, CountdownCase{29'000, "0", false},
                      CountdownCase{29'999, "0", false}, CountdownCase{30'000, "", true},
                      CountdownCase{3'600'000, "", true}));

// Up to 80 ticks of 500 ms cover 40 seconds, past the 30-second expiry, so the loop ends by expiry
// rather than by the tick limit.
TEST(Countdown, EveryValueFromTenToZeroAppearsOnceAndElevenNever)
{
    ManualClock clock;
    InactivityTimer timer(clock);
    QStringList shown;
    // The time-out timer ticks every 500 ms.
    for (int tick = 0; tick < 80 && !timer.countdown().expired; ++tick) {
        clock.advance(500);
        const QString label = timer.countdown().label;
        // Two ticks fall in each second. Skipping empty labels and repeats of the last one records
        // each shown value once.
        if (!label.isEmpty() && (shown.isEmpty() || shown.last() != label))
            shown.append(label);
    }
    // The joined list checks the order as well as the values, and shows that 11 never appears.
    EXPECT_EQ(shown.join(QLatin1Char(',')), QStringLiteral("10,9,8,7,6,5,4,3,2,1,0"));
    EXPECT_TRUE(timer.countdown().expired);
}

TEST(Countdown, ActivityRestartsTheCount)
{
    ManualClock clock;
    InactivityTimer timer(clock);
    // At 25 000 ms the label is 29 minus 25 whole seconds, which is 4.
    clock.advance(25'000);
    EXPECT_EQ(timer.countdown().label, QStringLiteral("4"));
    // After activity the count-down equals a default Countdown: no label and not expired.
    timer.activity();
    EXPECT_EQ(timer.countdown(), Countdown{});
    // 29 999 ms after the activity is one millisecond short of expiry, which shows the count
    // restarted from the activity rather than continuing.
    clock.advance(29'999);
    EXPECT_FALSE(timer.countdown().expired);
}

TEST(Countdown, RunsOnlyForACustomerWithTheTimeOutOnAndNoPosReceiver)
{
    // This is the one combination in which the timer runs. Each variant below copies it and
    // changes a single field, and each of the four changes must stop the timer.
    const TimeoutConditions on{.timeoutOn = true, .customerOrGiftCardPanelShown = true, .cardHasCustomer = true};
    EXPECT_TRUE(timeoutTimerRuns(on));
    // A copy of on, so only the field changed next differs.
    auto off = on;
    off.timeoutOn = false;
    EXPECT_FALSE(timeoutTimerRuns(off));
    off = on;
    // posReceiverOn is left at its default in on; turning it on alone stops the timer.
    off.posReceiverOn = true;
    EXPECT_FALSE(timeoutTimerRuns(off));
    off = on;
    off.cardHasCustomer = false;
    EXPECT_FALSE(timeoutTimerRuns(off));
    off = on;
    off.customerOrGiftCardPanelShown = false;
    EXPECT_FALSE(timeoutTimerRuns(off));

    // A chip-card terminal (not in barcode mode) never counts down.
    EXPECT_TRUE(timeoutTickCounts({.barcodeMode = true}));
    // Barcode mode is required for a tick to count. Even in barcode mode, an open vehicle product
    // screen or a new customer being typed keeps the tick from counting.
    EXPECT_FALSE(timeoutTickCounts({.barcodeMode = false}));
    EXPECT_FALSE(timeoutTickCounts({.vehicleProductScreenOpen = true, .barcodeMode = true}));
    EXPECT_FALSE(timeoutTickCounts({.barcodeMode = true, .newCustomerBeingTyped = true}));
}

// ---------------------------------------------------------------- slide states

TEST(Slide, UpFromOutOfViewInFiftyPixelStepsEndsAtTopZero)
{
    // 700 is the work-area height that the downward run is measured against; a new machine starts
    // at kCreatedTop and out of view.
    SlideMachine slide(700);
    EXPECT_EQ(slide.top(), SlideMachine::kCreatedTop);
    EXPECT_EQ(slide.state(), SlideMachine::State::OutOfView);
    // placeAt puts the top at 760 before the upward run starts.
    slide.placeAt(760);
    slide.startUp();
    int ticks = 0;
    SlideMachine::UpStep step;
    // Each Moved tick must have raised the top by exactly 50 pixels since the start of the run.
    while ((step = slide.tickUp()) == SlideMachine::UpStep::Moved) {
        ++ticks;
        EXPECT_EQ(slide.top(), 760 - 50 * ticks);
    }
    EXPECT_EQ(step, SlideMachine::UpStep::Arrived);
    EXPECT_EQ(slide.top(), 0); // 760 is no multiple of 50: the last step stops at 0
    EXPECT_EQ(slide.state(), SlideMachine::State::Shown);
    // Once the slide is shown, further upward ticks do nothing.
    EXPECT_EQ(slide.tickUp(), SlideMachine::UpStep::Idle);
}

TEST(Slide, DownEndsMoreThanFiftyPixelsBelowTheWorkArea)
{
    // Here the second argument sets the starting top to 0.
    SlideMachine slide(700, 0);
    slide.startDown();
    int ticks = 0;
    // From 0 in steps of 50, fifteen Moved ticks reach 750. The next step, to 800, is the first
    // top more than 50 below 700, so it ends the run instead of reporting Moved.
    while (slide.tickDown({}) == SlideMachine::DownStep::Moved)
        ++ticks;
    EXPECT_EQ(slide.top(), 800); // 750 is not yet more than 50 below
    EXPECT_EQ(ticks, 15);
    EXPECT_EQ(slide.state(), SlideMachine::State::OutOfView);
    EXPECT_TRUE(slide.isOutOfView());
    // Once out of view, further downward ticks report Idle.
    EXPECT_EQ(slide.tickDown({}), SlideMachine::DownStep::Idle);
}

TEST(Slide, StartingOneDirectionStopsTheOther)
{
    SlideMachine slide(700, 0);
    // One downward tick takes the top from 0 to 50.
    slide.startDown();
    slide.tickDown({});
    // startUp cancels the downward run. The next down tick is Idle, and one upward step of 50 from
    // 50 reaches 0 and reports Arrived.
    slide.startUp();
    EXPECT_EQ(slide.tickDown({}), SlideMachine::DownStep::Idle);
    EXPECT_EQ(slide.tickUp(), SlideMachine::UpStep::Arrived);
}

struct HoldCase {
    const char *name;
    SlideMachine::DownContext context;
};

TEST(Slide, ScreensThatMustNotLeaveHoldTheSlideDown)
{
    // Each context holds the slide for one tick: the top stays at 0 and the state stays
    // SlidingDown. The last row shows a hold wins over neverSlidesDown when both are set.
    const HoldCase cases[] = {
        {"save enabled", {.saveEnabled = true}},
        {"scanner dialog", {.scannerDialogShown = true}},
        {"amount keypad", {.amountKeypadShown = true}},
        {"voucher screen", {.voucherScreenShown = true}},
        // The hold comes before the project's stay-in-place.
        {"save enabled on 021119", {.neverSlidesDown = true, .saveEnabled = true}},
    };
    for (const HoldCase &c : cases) {
        SlideMachine slide(700, 0);
        slide.startDown();
        EXPECT_EQ(slide.tickDown(c.context), SlideMachine::DownStep::Held) << c.name;
        EXPECT_EQ(slide.top(), 0) << c.name;
        EXPECT_EQ(slide.state(), SlideMachine::State::SlidingDown) << c.name;
        // Held does not end the run, so a tick with an empty context moves the slide again.
        EXPECT_EQ(slide.tickDown({}), SlideMachine::DownStep::Moved) << c.name;
    }
}

TEST(Slide, ProjectsThatNeverSlideDownStayAtTheTop)
{
    // Both codes carry neverSlidesDown in the rule table. A down tick with that flag answers
    // StayInPlace and leaves the slide shown at the top.
    for (const char *project : {"021119", "021120"}) {
        const MainLoopRule &rule = mainLoopRule(project);
        ASSERT_TRUE(rule.neverSlidesDown) << project;
        SlideMachine slide(700, 0);
        slide.startDown();
        EXPECT_EQ(slide.tickDown({.neverSlidesDown = rule.neverSlidesDown}), SlideMachine::DownStep::StayInPlace);
        EXPECT_EQ(slide.top(), 0);
        EXPECT_EQ(slide.state(), SlideMachine::State::Shown);
    }
    // A neighbouring code lacks the rule, so the lookup goes by the exact code.
    EXPECT_FALSE(mainLoopRule("021121").neverSlidesDown);
}

TEST(Rules, ProjectExceptionsComeFromOneTable)
{
    EXPECT_TRUE(mainLoopRule("021119").secondBrandImage);
    EXPECT_TRUE(mainLoopRule("120710").fadesOutCasinoImage);
    EXPECT_TRUE(mainLoopRule("130308").fadesOutCasinoImage);
    EXPECT_TRUE(mainLoopRule("090404").alwaysMonitorZero);
    EXPECT_TRUE(mainLoopRule("900405").navyBirthAndMobile);
    EXPECT_TRUE(mainLoopRule("130411").cardPrinterKeyB);
    EXPECT_FALSE(mainLoopRule("220100").neverSlidesDown);

    // The 65 codes must start with 65: 065000 is refused, and so is the four-character 6512, while
    // 650001 and 651234 pass.
    EXPECT_TRUE(offersImageButton("650001"));
    EXPECT_FALSE(offersImageButton("220100"));
    EXPECT_FALSE(offersImageButton("065000"));
    EXPECT_TRUE(isSixtyFiveSeries("651234"));
    EXPECT_FALSE(isSixtyFiveSeries("6512"));
}

// ---------------------------------------------------------------- service gesture

TEST(Gesture, TitleThenClockThenKeyAShowsTheLookupFields)
{
    // state() counts the steps: a title press takes it from 0 to 1, a clock press from 1 to 2, and
    // key A in state 2 opens the lookup fields.
    ServiceGesture gesture;
    const QDate thursday(2024, 3, 14);
    EXPECT_EQ(gesture.keyPressed(Qt::Key_A, false), ServiceGesture::Action::None);
    // Starting the gesture also answers HideLookupFields.
    EXPECT_EQ(gesture.titlePressed(false), ServiceGesture::Action::HideLookupFields);
    EXPECT_EQ(gesture.state(), 1);
    EXPECT_EQ(gesture.clockPressed(false, thursday), ServiceGesture::Action::None);
    EXPECT_EQ(gesture.state(), 2);
    EXPECT_EQ(gesture.keyPressed(Qt::Key_A, false), ServiceGesture::Action::ShowLookupFields);
}

TEST(Gesture, AnyOtherKeyReturnsToZero)
{
    ServiceGesture gesture;
    gesture.titlePressed(false);
    gesture.clockPressed(false, QDate(2024, 3, 14));
    // A wrong key in state 2 resets the gesture to 0, so the A that follows no longer counts.
    EXPECT_EQ(gesture.keyPressed(Qt::Key_Z, false), ServiceGesture::Action::None);
    EXPECT_EQ(gesture.state(), 0);
    EXPECT_EQ(gesture.keyPressed(Qt::Key_A, false), ServiceGesture::Action::None);

    // Key B only picks the card printer where the project has the rule.
    gesture.titlePressed(false);
    gesture.clockPressed(false, QDate(2024, 3, 14));
    // The second argument says whether the project has the key-B rule. With it, B in state 2 picks
    // the card printer and resets the gesture, so the next B does nothing.
    EXPECT_EQ(gesture.keyPressed(Qt::Key_B, true), ServiceGesture::Action::SetCardPrinter);
    EXPECT_EQ(gesture.keyPressed(Qt::Key_B, false), ServiceGesture::Action::None);
    EXPECT_EQ(gesture.state(), 0);
}

TEST(Gesture, AnEmbeddedTransactionFormBlocksIt)
{
    ServiceGesture gesture;
    // true means an embedded transaction form is shown. The title press is then ignored, and a
    // later clock press under the same condition leaves state 1 untouched.
    gesture.titlePressed(true);
    EXPECT_EQ(gesture.state(), 0);
    gesture.titlePressed(false);
    gesture.clockPressed(true, QDate(2024, 3, 14));
    EXPECT_EQ(gesture.state(), 1);
}

TEST(Gesture, AClockPressOnATuesdayInJulyOpensTheFieldsInStateTwo)
{
    // Only the weekday and the month vary. A Tuesday in June and a Wednesday in July both fail;
    // only a Tuesday in July counts.
    const QDate tuesdayInJuly(2024, 7, 16);
    const QDate tuesdayInJune(2024, 6, 18);
    const QDate wednesdayInJuly(2024, 7, 17);
    ASSERT_EQ(tuesdayInJuly.dayOfWeek(), 2);
    ServiceGesture gesture;
    EXPECT_EQ(gesture.clockPressed(false, tuesdayInJuly), ServiceGesture::Action::None); // state 0
    gesture.titlePressed(false);
    EXPECT_EQ(gesture.clockPressed(false, tuesdayInJuly), ServiceGesture::Action::None); // 1 -> 2
    // In state 2 a non-matching date does nothing and keeps the state, so the next Tuesday in July
    // still opens the fields.
    EXPECT_EQ(gesture.clockPressed(false, tuesdayInJune), ServiceGesture::Action::None);
    EXPECT_EQ(gesture.clockPressed(false, wednesdayInJuly), ServiceGesture::Action::None);
    EXPECT_EQ(gesture.clockPressed(false, tuesdayInJuly), ServiceGesture::Action::ShowLookupFields);
}

// ---------------------------------------------------------------- clock and title

// Every character 10 pixels wide.
int tenPerCharacter(const QString &text)
{
    return 10 * static_cast<int>(text.size());
}

TEST(BarFit, ClockTextsInTheLongAndShortForm)
{
    // Language 0 gives Dutch names and 1 gives English. Neither form pads the hour, while the
    // short form pads day and month to two digits.
    const QDateTime moment(QDate(2024, 3, 14), QTime(9, 5, 7));
    EXPECT_EQ(clockLongText(moment, 0), QStringLiteral("donderdag 14 maart 2024 9:05:07"));
    EXPECT_EQ(clockLongText(moment, 1), QStringLiteral("Thursday 14 March 2024 9:05:07"));
    EXPECT_EQ(clockShortText(moment), QStringLiteral("14-03-2024 9:05:07"));
    EXPECT_EQ(clockShortText(QDateTime(QDate(2024, 12, 1), QTime(23, 59, 0))), QStringLiteral("01-12-2024 23:59:00"));
}

TEST(BarFit, ClockFallsBackToTheShortFormThenHides)
{
    const QDateTime moment(QDate(2024, 3, 14), QTime(9, 5, 7));
    const int longWidth = tenPerCharacter(clockLongText(moment, 1));   // 300
    const int shortWidth = tenPerCharacter(clockShortText(moment));    // 180

    // The arguments are the moment, the language, the clock's left edge (100), the buttons' left
    // edge and the width measure. Here exactly 10 pixels remain after the 300-pixel long text, and
    // the long form is kept.
    ClockFit fit = fitClock(moment, 1, 100, 100 + longWidth + 10, tenPerCharacter);
    EXPECT_EQ(fit.form, ClockFit::Form::Long);
    // One pixel less: the long form would come within 10 pixels of the buttons.
    fit = fitClock(moment, 1, 100, 100 + longWidth + 9, tenPerCharacter);
    EXPECT_EQ(fit.form, ClockFit::Form::Short);
    EXPECT_EQ(fit.text, QStringLiteral("14-03-2024 9:05:07"));
    // With only 9 pixels left after the 180-pixel short form as well, nothing is shown and the
    // text is empty.
    fit = fitClock(moment, 1, 100, 100 + shortWidth + 9, tenPerCharacter);
    EXPECT_EQ(fit.form, ClockFit::Form::Hidden);
    EXPECT_TRUE(fit.text.isEmpty());
    // German terminals show no clock.
    EXPECT_EQ(fitClock(moment, 4, 0, 10000, tenPerCharacter).form, ClockFit::Form::Hidden);
}

TEST(BarFit, ATitleThatFitsStaysWhole)
{
    // Left edge 10 and right edge 120 leave 110 pixels: the 90-pixel title plus the 20-pixel
    // margin fits exactly, so the title is kept whole.
    EXPECT_EQ(fitTitle(QStringLiteral("Stampwise"), 10, 10 + 90 + 20, tenPerCharacter), QStringLiteral("Stampwise"));
}

TEST(BarFit, ALongTitleIsShortenedOneCharacterAtATimeEndingInDots)
{
    const QString title = QStringLiteral("Bakkerij de Gouden Korenschoof");
    // Room for 12 characters: 9 of the title and "...".
    const QString fitted = fitTitle(title, 0, 120 + 20, tenPerCharacter);
    // The nine kept characters include the trailing space after Bakkerij.
    EXPECT_EQ(fitted, QStringLiteral("Bakkerij ..."));

    // The first attempt drops the last character only; later ones one more each. Here a dot
    // is 2 pixels wide, so that dropping one letter for "..." can make room.
    const auto narrowDots = [](const QString &text) {
        return 10 * static_cast<int>(text.size()) - 8 * static_cast<int>(text.count(QLatin1Char('.')));
    };
    // With 2-pixel dots, 80 pixels hold all eight letters. At 76, seven letters and dots take 70 +
    // 6 and fit. At 75 that misses by one, so six letters and dots, 66 pixels, are used.
    EXPECT_EQ(fitTitle(QStringLiteral("ABCDEFGH"), 0, 80 + 20, narrowDots), QStringLiteral("ABCDEFGH"));
    EXPECT_EQ(fitTitle(QStringLiteral("ABCDEFGH"), 0, 76 + 20, narrowDots), QStringLiteral("ABCDEFG..."));
    EXPECT_EQ(fitTitle(QStringLiteral("ABCDEFGH"), 0, 75 + 20, narrowDots), QStringLiteral("ABCDEF..."));

    // No room at all still ends: "..." is the shortest title.
    EXPECT_EQ(fitTitle(title, 0, 0, tenPerCharacter), QStringLiteral("..."));
    // An empty title also ends as three dots rather than an empty text.
    EXPECT_EQ(fitTitle(QString(), 0, 0, tenPerCharacter), QStringLiteral("..."));
}

// ---------------------------------------------------------------- exit question and keys

TEST(Exit, QuestionByLanguageAndProject)
{
    const QString title = QStringLiteral("Kaart & Co");
    struct Case {
        int language;
        const char *project;
        const char16_t *expected;
    };
    // Language 1 on project 750001 gets the Dutch sentence, and language 4 names Dealtree instead
    // of the title. Languages 5 and 6 get the same sentence as 2.
    const Case cases[] = {
        {0, "220100", u"Weet u zeker dat u Kaart & Co wilt afsluiten?"},
        {1, "220100", u"Are you sure you want to shut down Kaart & Co?"},
        {1, "750001", u"Weet u zeker dat u Kaart & Co wilt afsluiten?"},
        {2, "220100", u"Exit Kaart & Co?"},
        {3, "220100", u"zapusti Kaart & Co?"},
        {4, "220100", u"Exit Dealtree?"},
        {5, "220100", u"Exit Kaart & Co?"},
        {6, "220100", u"Exit Kaart & Co?"},
    };
    // Each failure reports the language and project of its row.
    for (const Case &c : cases)
        EXPECT_EQ(exitQuestion(c.language, c.project, title), QString::fromUtf16(c.expected)) << c.language << c.project;
}

TEST(Keys, PhoneFieldsTakeDigitsAndTheEditingCharactersOnly)
{
    // Digits, space, dot, backspace and delete are accepted. Letters and the signs +, -, /, (, )
    // and # are refused.
    for (QChar c : QStringLiteral("0123456789 .\b\x7f"))
        EXPECT_TRUE(phoneFieldAccepts(c)) << int(c.unicode());
    for (QChar c : QStringLiteral("aZ+-/()#"))
        EXPECT_FALSE(phoneFieldAccepts(c)) << int(c.unicode());
}

} // namespace
} // namespace terminal::mainloop
