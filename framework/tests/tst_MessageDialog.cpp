/*
 * Tests TPDialog's message, question and information dialogs, mostly by registering a whenShown
 * callback that inspects the open TfrmDialog and then closes it, after which the TPDialog call
 * returns the answer as an int. Child widgets and timers are found by object name, and expire
 * fires a timer at once, so the key guard, auto close, default Ok and blinking are checked without
 * waiting. init resets the queued answers, the language and the main window before each test,
 * because they are static state that would otherwise carry over between tests. Answers seen here
 * are 1 for Ok or Yes, 7 for No, and 2 for Escape or the exit button.
 */
#include "ModalDriver.h"

#include "dialogs/DialogPictures.h"
#include "dialogs/TPDialog.h"
#include "dialogs/TfrmDialog.h"
#include "frame/MainWindow.h"
#include "frame/ModalResult.h"
#include "frame/TPFooterButtons.h"
#include "frame/TPWindowBar.h"

#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace framework;
using framework::testing::clickKey;
using framework::testing::expire;
using framework::testing::whenShown;

namespace {

enum class Call { Message, Question, QuestionDefaultNo };
enum class Action { Enter, Escape, Exit, Ok, No };

// Maps a data row's Call to its TPDialog entry point; the final return 0 is reached only for a
// value outside the enum.
int call(Call which, const QString &text)
{
    switch (which) {
    case Call::Message: return TPDialog::Message(text);
    case Call::Question: return TPDialog::Question(text);
    case Call::QuestionDefaultNo: return TPDialog::QuestionDefaultNo(text);
    }
    return 0;
}

QTimer *timer(TfrmDialog *dialog, const char *name)
{
    // Looks a timer up by object name and yields null if the dialog has none by that name.
    return dialog->findChild<QTimer *>(QString::fromLatin1(name));
}

QTextEdit *memText(TfrmDialog *dialog)
{
    return dialog->findChild<QTextEdit *>(QStringLiteral("memText"));
}

QStringList shownLines(TfrmDialog *dialog)
{
    // Splits the displayed text on newlines; the dialog puts an empty line before the text, so
    // "Card blocked" reads back as two entries.
    return memText(dialog)->toPlainText().split(QLatin1Char('\n'));
}

// Shows a message, lets `inspect` look at the open dialog and closes it with Ok.
void inspectMessage(const QString &text, std::function<void(TfrmDialog *)> inspect, QWidget *target = nullptr)
{
    // Closing with mrOk makes TPDialog::Message return 1; target is passed on so the dialog can be
    // placed relative to that control.
    whenShown<TfrmDialog>([inspect](TfrmDialog *dialog) {
        inspect(dialog);
        dialog->closeWithResult(mrOk);
    });
    TPDialog::Message(text, target);
}

} // namespace

Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(Action)

class MessageDialogTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TPDialog::clearNextAnswers();
        TPDialog::setLanguage(1);
        setMainWindow(nullptr);
    }

    void answersByKeyAndButton_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("expected");
        QTest::newRow("message Enter") << Call::Message << Action::Enter << 1;
        QTest::newRow("message Ok") << Call::Message << Action::Ok << 1;
        QTest::newRow("message Escape") << Call::Message << Action::Escape << 2;
        // The exit button in the window bar answers like Escape, with 2.
        QTest::newRow("message Exit") << Call::Message << Action::Exit << 2;
        QTest::newRow("question Enter") << Call::Question << Action::Enter << 1;
        QTest::newRow("question Yes") << Call::Question << Action::Ok << 1;
        // No returns 7, the value that closing with mrNo also yields in
        // okBecomesDefaultOnlyWhenAlone.
        QTest::newRow("question No") << Call::Question << Action::No << 7;
        QTest::newRow("question Escape") << Call::Question << Action::Escape << 2;
        QTest::newRow("question Exit") << Call::Question << Action::Exit << 2;
        // A Yes that counts for good is not given by a habitual Return.
        QTest::newRow("default-No question Enter") << Call::QuestionDefaultNo << Action::Enter << 7;
        QTest::newRow("default-No question Yes") << Call::QuestionDefaultNo << Action::Ok << 1;
        QTest::newRow("default-No question Escape") << Call::QuestionDefaultNo << Action::Escape << 2;
    }

    void answersByKeyAndButton()
    {
        QFETCH(Call, call);
        QFETCH(Action, action);
        QFETCH(int, expected);
        whenShown<TfrmDialog>([action](TfrmDialog *dialog) {
            // The key guard is expired first; keys within its first 200 ms are ignored, and the
            // dialog would otherwise stay open.
            expire(timer(dialog, "tmrKeyGuard"));
            switch (action) {
            case Action::Enter:
                clickKey(dialog, Qt::Key_Return);
                break;
            case Action::Escape:
                clickKey(dialog, Qt::Key_Escape);
                break;
            case Action::Exit:
                dialog->findChild<QToolButton *>(QStringLiteral("btnExit"))->click();
                break;
            case Action::Ok:
                dialog->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
                break;
            case Action::No:
                dialog->findChild<QPushButton *>(QStringLiteral("btnNo"))->click();
                break;
            }
        });
        // The :: prefix selects the free function call, because the fetched variable of the same
        // name hides it.
        QCOMPARE(::call(call, QStringLiteral("Continue?")), expected);
    }

    void keyReleasesWithinTheGuardAreIgnored()
    {
        bool stillOpenAfterGuardedEnter = false;
        bool stillOpenAfterForeignRelease = false;
        whenShown<TfrmDialog>([&](TfrmDialog *dialog) {
            // The guard is armed as soon as the dialog shows, for 200 ms.
            QVERIFY(timer(dialog, "tmrKeyGuard")->isActive());
            QCOMPARE(timer(dialog, "tmrKeyGuard")->interval(), 200);
            // Both keys fall inside the guard, so neither answers and the dialog is still visible
            // afterwards.
            clickKey(dialog, Qt::Key_Return);
            clickKey(dialog, Qt::Key_Escape);
            stillOpenAfterGuardedEnter = dialog->isVisible();
            expire(timer(dialog, "tmrKeyGuard"));
            // The release of a key pressed before the dialog opened does not answer it.
            QTest::keyRelease(dialog, Qt::Key_Return);
            stillOpenAfterForeignRelease = dialog->isVisible();
            // Only a full press and release after the guard answers; Return on a question yields
            // 1.
            clickKey(dialog, Qt::Key_Return);
        });
        QCOMPARE(TPDialog::Question(QStringLiteral("Sure?")), 1);
        QVERIFY(stillOpenAfterGuardedEnter);
        QVERIFY(stillOpenAfterForeignRelease);
    }

    void informationClosesItselfAfterItsSeconds()
    {
        bool armed = false;
        whenShown<TfrmDialog>([&](TfrmDialog *dialog) {
            QTimer *autoClose = timer(dialog, "tmrAutoClose");
            // Information's seconds argument becomes the interval in milliseconds: 3 seconds arms
            // tmrAutoClose at 3000.
            armed = autoClose->isActive() && autoClose->interval() == 3000;
            // Firing the timer closes the dialog as an Ok answer, so Information returns 1 without
            // any key.
            expire(autoClose);
        });
        QCOMPARE(TPDialog::Information(QStringLiteral("Saved"), 3), 1);
        QVERIFY(armed);

        bool waitsForOk = false;
        whenShown<TfrmDialog>([&](TfrmDialog *dialog) {
            // With 0 seconds no auto close is armed, and the dialog waits for Ok.
            waitsForOk = !timer(dialog, "tmrAutoClose")->isActive();
            dialog->findChild<QPushButton *>(QStringLiteral("btnOk"))->click();
        });
        QCOMPARE(TPDialog::Information(QStringLiteral("Saved"), 0), 1);
        QVERIFY(waitsForOk);
    }

    void okBecomesDefaultOnlyWhenAlone()
    {
        inspectMessage(QStringLiteral("One button"), [](TfrmDialog *dialog) {
            // A one-button message starts with no default button; Ok becomes the default only once
            // tmrDefaultOk fires.
            QCOMPARE(dialog->footer()->defaultButton(), FooterButton::None);
            expire(timer(dialog, "tmrDefaultOk"));
            QCOMPARE(dialog->footer()->defaultButton(), FooterButton::Ok);
        });
        whenShown<TfrmDialog>([](TfrmDialog *dialog) {
            // With Yes and No both shown, the default Ok timer is never started.
            QVERIFY(!timer(dialog, "tmrDefaultOk")->isActive());
            dialog->closeWithResult(mrNo);
        });
        QCOMPARE(TPDialog::Question(QStringLiteral("Two buttons")), 7);
    }

    void questionCaptionsByLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("yes");
        QTest::addColumn<QString>("no");
        QTest::addColumn<QString>("clipboardHint");
        const QString english = QStringLiteral("Copy text to clipboard");
        // Only language 0 has its own clipboard hint; every other row expects the English one.
        QTest::newRow("0") << 0 << QStringLiteral("Ja") << QStringLiteral("Nee") << QStringLiteral("Kopieer tekst naar klemboord");
        QTest::newRow("1") << 1 << QStringLiteral("Yes") << QStringLiteral("No") << english;
        QTest::newRow("2") << 2 << QStringLiteral("Da") << QStringLiteral("Ne") << english;
        QTest::newRow("3") << 3 << QStringLiteral("Ja") << QStringLiteral("Ne") << english;
        QTest::newRow("4") << 4 << QStringLiteral("Ja") << QStringLiteral("Nein") << english;
        // Language 5 has no captions of its own and shows the same captions as language 1.
        QTest::newRow("5 has none: English") << 5 << QStringLiteral("Yes") << QStringLiteral("No") << english;
        QTest::newRow("6") << 6 << QStringLiteral("Si") << QStringLiteral("No") << english;
    }

    void questionCaptionsByLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, yes);
        QFETCH(QString, no);
        QFETCH(QString, clipboardHint);
        TPDialog::setLanguage(language);
        whenShown<TfrmDialog>([&](TfrmDialog *dialog) {
            QCOMPARE(dialog->footer()->btnOkCaption(), yes);
            QCOMPARE(dialog->footer()->btnNoCaption(), no);
            // Questions show Ok and No captioned as Yes and No, without Cancel, and they use the
            // question picture.
            QVERIFY(!dialog->footer()->showBtnCancel());
            QCOMPARE(dialog->findChild<QToolButton *>(QStringLiteral("btnClipboard"))->toolTip(), clipboardHint);
            QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("imgQuestion"))->isVisible());
            dialog->closeWithResult(mrOk);
        });
        TPDialog::Question(QStringLiteral("Continue?"));
    }

    void shortTextsAreCentredBelowAnEmptyLine()
    {
        inspectMessage(QStringLiteral("Card blocked"), [](TfrmDialog *dialog) {
            QCOMPARE(shownLines(dialog), QStringList({QString(), QStringLiteral("Card blocked")}));
            const QTextBlock last = memText(dialog)->document()->lastBlock();
            // A single line is centred, set in 10 point in the colour (0, 0, 128), and the window
            // keeps its minimum size of 431 by 199.
            QCOMPARE(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            QCOMPARE(memText(dialog)->font().pointSize(), 10);
            QCOMPARE(memText(dialog)->palette().color(QPalette::Text), QColor(0, 0, 128));
            QCOMPARE(dialog->size(), QSize(431, 199));
            QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("imgMessage"))->isVisible());
        });
    }

    void twoLinesBecomeThreeLeftAligned()
    {
        inspectMessage(QStringLiteral("First line\nSecond line"), [](TfrmDialog *dialog) {
            QCOMPARE(shownLines(dialog).size(), 3);
            QVERIFY(shownLines(dialog).first().isEmpty());
            const QTextBlock last = memText(dialog)->document()->lastBlock();
            // With more than one line the text is left aligned instead of centred.
            QCOMPARE(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        });
    }

    void longTextsUseTheSmallFont()
    {
        const QString line = QString(59, QLatin1Char('x')) + QLatin1Char('\n'); // 60 characters
        const QString text = line.repeated(50) + QLatin1Char('y');              // 3001 characters
        QCOMPARE(text.size(), 3001);
        // 3001 characters switch the text to 8 point while exactly 3000 stay at 10, so the small
        // font applies only above 3000 characters.
        inspectMessage(text, [](TfrmDialog *dialog) { QCOMPARE(memText(dialog)->font().pointSize(), 8); });
        inspectMessage(text.left(3000), [](TfrmDialog *dialog) { QCOMPARE(memText(dialog)->font().pointSize(), 10); });
    }

    void tallTextsGrowTheWindowThenScroll()
    {
        const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
        const QString sixLines = QStringLiteral("a\nb\nc\nd\ne\nf");
        inspectMessage(sixLines, [](TfrmDialog *dialog) {
            const int lineHeight = QFontMetrics(memText(dialog)->font()).lineSpacing();
            // Below the screen limit, the window height is the text lines plus 132 pixels: with a
            // line spacing of 16, six lines give 6 * 16 + 132 = 228.
            QCOMPARE(dialog->height(), 6 * lineHeight + 132);
            QCOMPARE(memText(dialog)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        });
        const QString tall = QStringLiteral("line\n").repeated(200);
        inspectMessage(tall, [screenHeight](TfrmDialog *dialog) {
            // Two hundred lines exceed the screen, so the height stops 70 pixels short of the
            // screen height and the text scrolls with a permanent scroll bar.
            QCOMPARE(dialog->height(), screenHeight - 70);
            QCOMPARE(memText(dialog)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
            QVERIFY(memText(dialog)->verticalScrollBar()->maximum() > 0);
        });
    }

    void wideLinesWidenTheWindow()
    {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(10);
        // Enough W characters to be about 520 pixels wide at Arial 10 point, which is more than
        // the 431 minimum once the 50 pixel margin is added.
        const QString wide = QString(int(520 / QFontMetrics(font).horizontalAdvance(QLatin1Char('W'))), QLatin1Char('W'));
        inspectMessage(wide, [&wide](TfrmDialog *dialog) {
            const int widest = QFontMetrics(memText(dialog)->font()).horizontalAdvance(wide);
            QVERIFY(widest + 50 > 431);
            // The window width is the widest line plus 50: a 520 pixel line gives 570.
            QCOMPARE(dialog->width(), widest + 50);
        });
        // Wider than the screen: the window stops at the screen's width and the text wraps.
        const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
        inspectMessage(QString(400, QLatin1Char('W')), [screenWidth](TfrmDialog *dialog) {
            QCOMPARE(dialog->width(), screenWidth);
            QCOMPARE(memText(dialog)->lineWrapMode(), QTextEdit::WidgetWidth);
        });
    }

    void messageWidthRule_data()
    {
        QTest::addColumn<int>("messageWidth");
        QTest::addColumn<int>("windowWidth");
        // Window width is messageWidth plus 50, with a floor of 431: 500 gives 550, while 295
        // gives 345 and is raised to 431.
        QTest::newRow("default 295 fits the minimum") << 295 << 431;
        QTest::newRow("500 widens to 550") << 500 << 550;
        // Values of 290 or less, and values of at least the screen width, are treated as 290,
        // which also ends at 431.
        QTest::newRow("290 or less counts as 290") << 100 << 431;
        QTest::newRow("the screen width or more counts as 290") << 5000 << 431;
    }

    void messageWidthRule()
    {
        QFETCH(int, messageWidth);
        QFETCH(int, windowWidth);
        DialogRequest request;
        request.text = QStringLiteral("Short");
        request.messageWidth = messageWidth;
        int shownWidth = 0;
        whenShown<TfrmDialog>([&shownWidth](TfrmDialog *dialog) {
            shownWidth = dialog->width();
            dialog->closeWithResult(mrOk);
        });
        // Show takes a DialogRequest directly, which is how messageWidth, type and caption are set
        // in these tests.
        TPDialog::Show(request);
        QCOMPARE(shownWidth, windowWidth);
    }

    void placedBelowItsTargetWhenItFits()
    {
        QWidget host;
        host.setGeometry(40, 60, 300, 200);
        auto *control = new QWidget(&host);
        control->setGeometry(10, 20, 100, 25);
        host.show();
        // The dialog goes at the target's left edge, 2 pixels below its bottom, in global
        // coordinates.
        const QPoint expected = control->mapToGlobal(QPoint(0, control->height() + 2));
        inspectMessage(QStringLiteral("Here"), [&](TfrmDialog *dialog) { QCOMPARE(dialog->pos(), expected); }, control);

        // Too close to the bottom: centred on the screen.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // With the host 100 pixels above the screen bottom there is no room below the control, so
        // the dialog is centred instead.
        host.move(0, screen.height() - 100);
        inspectMessage(QStringLiteral("Centred"), [&](TfrmDialog *dialog) {
            // Centres are compared in tens of pixels, which allows a few pixels of frame offset.
            QCOMPARE(dialog->frameGeometry().center().x() / 10, screen.center().x() / 10);
            QCOMPARE(dialog->frameGeometry().center().y() / 10, screen.center().y() / 10);
        }, control);
    }

    void clipboardTakesTheWholeText()
    {
        const QString text = QStringLiteral("Line one\nLine two");
        inspectMessage(text, [](TfrmDialog *dialog) {
            dialog->findChild<QToolButton *>(QStringLiteral("btnClipboard"))->click();
        });
        // The clipboard gets the text as passed, without the empty first line that the dialog
        // displays.
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    void warningPictureBlinks()
    {
        DialogRequest request;
        request.type = MessageType::Warning;
        request.text = QStringLiteral("Careful");
        whenShown<TfrmDialog>([](TfrmDialog *dialog) {
            auto *picture = dialog->findChild<QLabel *>(QStringLiteral("imgMessage"));
            QTimer *blink = timer(dialog, "tmrBlink");
            QVERIFY(blink->isActive());
            // The warning picture toggles its visibility on each 500 ms tick, so two expiries hide
            // it and then show it again.
            QCOMPARE(blink->interval(), 500);
            QVERIFY(picture->isVisible());
            expire(blink);
            QVERIFY(!picture->isVisible());
            expire(blink);
            QVERIFY(picture->isVisible());
            dialog->closeWithResult(mrOk);
        });
        TPDialog::Show(request);
    }

    void barLookComesFromTheMainWindow()
    {
        QWidget main;
        // The dialog copies colour and glyph from the bar named mainbar on the main window and
        // takes its caption from the application display name.
        auto *mainBar = new TPWindowBar(&main);
        mainBar->setObjectName(QStringLiteral("mainbar"));
        mainBar->setColor(QColor(200, 30, 30));
        QPixmap glyph(16, 16);
        glyph.fill(Qt::green);
        mainBar->setGlyph(glyph);
        setMainWindow(&main);
        QGuiApplication::setApplicationDisplayName(QStringLiteral("Stampwise"));
        inspectMessage(QStringLiteral("Look"), [](TfrmDialog *dialog) {
            QCOMPARE(dialog->windowBar()->color(), QColor(200, 30, 30));
            QVERIFY(!dialog->windowBar()->glyph().isNull());
            QCOMPARE(dialog->windowBar()->caption(), QStringLiteral("Stampwise"));
        });
        setMainWindow(nullptr);
        inspectMessage(QStringLiteral("Plain"), [](TfrmDialog *dialog) {
            // Without a main window there is no glyph to copy.
            QVERIFY(dialog->windowBar()->glyph().isNull());
        });
    }

    void preparedAnswersSkipTheWindow()
    {
        TPDialog::clearRecentRequests();
        // Queued answers are used in order, one per call, and no window is shown, so no whenShown
        // callback is registered.
        TPDialog::setNextAnswer(7);
        TPDialog::setNextAnswer(2);
        QCOMPARE(TPDialog::Question(QStringLiteral("First?")), 7);
        QCOMPARE(TPDialog::Question(QStringLiteral("Second?")), 2);
        // Each request is still recorded, and a question is recorded with type Dlg.
        const QList<DialogRequest> requests = TPDialog::recentRequests();
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests.at(1).text, QStringLiteral("Second?"));
        QCOMPARE(requests.at(1).type, MessageType::Dlg);
    }

    void aMessageDuringAMessageGetsItsOwnWindow()
    {
        int inner = 0;
        whenShown<TfrmDialog>([&inner](TfrmDialog *outer) {
            // Registered inside the outer callback, so it is pending when the nested Question
            // opens its own dialog over the outer one.
            whenShown<TfrmDialog>([outer](TfrmDialog *second) {
                // The poll finds the outer window first; answer whichever is not it.
                Q_UNUSED(second);
                for (QWidget *widget : QApplication::topLevelWidgets()) {
                    auto *dialog = qobject_cast<TfrmDialog *>(widget);
                    if (dialog && dialog != outer && dialog->isVisible())
                        dialog->closeWithResult(mrNo);
                }
            });
            // The nested Question blocks here while the outer dialog stays open; the No answer
            // gives 7.
            inner = TPDialog::Question(QStringLiteral("Inner?"));
            // The outer dialog keeps its own text, so the inner question did not reuse its window.
            QCOMPARE(outer->text(), QStringLiteral("Outer"));
            outer->closeWithResult(mrOk);
        });
        QCOMPARE(TPDialog::Message(QStringLiteral("Outer")), 1);
        QCOMPARE(inner, 7);
    }

    // Texts and captions come from the service: markup in them is shown as it stands.
    void markupShowsAsItStands()
    {
        const QString markup = QStringLiteral("<b>x</b>");
        DialogRequest request;
        request.text = markup;
        request.caption = markup;
        whenShown<TfrmDialog>([markup](TfrmDialog *dialog) {
            // The text is shown literally as its last displayed line.
            QCOMPARE(shownLines(dialog).last(), markup);
            auto *caption = dialog->windowBar()->findChild<QLabel *>(QStringLiteral("lblCaption"));
            QCOMPARE(caption->text(), markup);
            // Drawn as markup it would take the room of one bold "x".
            QVERIFY(caption->sizeHint().width() > QFontMetrics(caption->font()).horizontalAdvance(QStringLiteral("<b>")));
            dialog->closeWithResult(mrOk);
        });
        QCOMPARE(TPDialog::Show(request), 1);
    }
};

QTEST_MAIN(MessageDialogTest)
#include "tst_MessageDialog.moc"
