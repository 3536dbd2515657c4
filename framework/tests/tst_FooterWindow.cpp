/*
 * Tests TfrmBasicFooter's footer and window bar: control names, bar heights, which keys press
 * which footer button, how Tab moves the default, handlers that veto closing, the modal
 * background, and position and result after closing. Most tests run the window modally through
 * FooterWindow::run. It uses whenShown to act inside the modal loop and returns the result of
 * exec().
 */
#include "ModalDriver.h"

#include "frame/MainWindow.h"
#include "frame/ModalResult.h"
#include "frame/TPFooterButtons.h"
#include "frame/TPFooterbar.h"
#include "frame/TPWindowBar.h"
#include "frame/TfrmBasicFooter.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace framework;
using framework::testing::clickKey;
using framework::testing::whenShown;

namespace {

// A footer window with Ok, No and Cancel and a one-line field that has the focus.
struct FooterWindow {
    // The memo gives tests a multi-line field to set against the one-line field.
    FooterWindow()
    {
        auto *layout = new QVBoxLayout(window.clientArea());
        line = new QLineEdit(window.clientArea());
        memo = new QPlainTextEdit(window.clientArea());
        layout->addWidget(line);
        layout->addWidget(memo);
        window.footer()->setShowBtnOk(true);
        window.footer()->setShowBtnNo(true);
        window.footer()->setShowBtnCancel(true);
        window.footer()->setDefaultButton(FooterButton::Ok);
        window.resize(400, 250);
    }

    // Runs the window modally; `act` runs once it shows and the result is returned.
    int run(std::function<void(TfrmBasicFooter *)> act)
    {
        // The 3000 ms limit closes a window that is still open with -1, so an action that never
        // closes it fails the comparison instead of hanging. Focus goes to the line field first
        // because clickKey targets the focused control.
        whenShown<TfrmBasicFooter>([this, act](TfrmBasicFooter *shown) {
            line->setFocus();
            act(shown);
        }, 3000);
        // whenShown is armed before exec, so its timer fires inside the modal loop.
        return window.exec();
    }

    TfrmBasicFooter window;
    QLineEdit *line = nullptr;
    QPlainTextEdit *memo = nullptr;
};

QPushButton *footerButton(TfrmBasicFooter *window, FooterButton which)
{
    return window->footer()->button(which);
}

} // namespace

class FooterWindowTest : public QObject {
    Q_OBJECT
private slots:
    void buttonsAndBarsHaveTheirNamesAndSizes()
    {
        TfrmBasicFooter window;
        for (const char *name : {"btnOk", "btnNo", "btnCancel"})
            QVERIFY2(window.findChild<QPushButton *>(QString::fromLatin1(name)), name);
        for (const char *name : {"btnExit", "btnOk", "btnMinimize", "btnMaximize", "btnCopyright"})
            QVERIFY2(window.windowBar()->findChild<QToolButton *>(QString::fromLatin1(name)), name);
        QCOMPARE(window.footerBar()->height(), 28);
        QCOMPARE(window.windowBar()->height(), 30);
        window.windowBar()->setMovable(true);
        QCOMPARE(window.windowBar()->height(), 26);
        window.windowBar()->setShowBtnCopyright(true);
        QVERIFY(window.windowBar()->showBtnCopyright());
        QVERIFY(!window.windowBar()->showBtnMaximize());
    }

    void enterPressesTheEnabledDefault()
    {
        FooterWindow f;
        QCOMPARE(f.run([](TfrmBasicFooter *w) { clickKey(w, Qt::Key_Return); }), mrOk);

        FooterWindow noDefault;
        noDefault.window.footer()->setDefaultButton(FooterButton::No);
        // Key_Enter counts like Return, and the default decides which button is pressed, here No.
        QCOMPARE(noDefault.run([](TfrmBasicFooter *w) { clickKey(w, Qt::Key_Enter); }), mrNo);

        // A disabled default is not pressed; the window stays until Cancel.
        FooterWindow disabled;
        bool stayed = false;
        QCOMPARE(disabled.run([&stayed](TfrmBasicFooter *w) {
            footerButton(w, FooterButton::Ok)->setEnabled(false);
            clickKey(w, Qt::Key_Return);
            // Read before Cancel is clicked, because that click ends the modal loop.
            stayed = w->isVisible();
            footerButton(w, FooterButton::Cancel)->click();
        }),
                 mrCancel);
        QVERIFY(stayed);
    }

    void enterActsOnReleaseOfAPressSeenHere()
    {
        FooterWindow f;
        bool openAfterPress = false;
        bool openAfterForeignRelease = false;
        QCOMPARE(f.run([&](TfrmBasicFooter *w) {
            // The window must still be open after the press alone, since the button acts on
            // release.
            QTest::keyPress(w->focusWidget(), Qt::Key_Return);
            openAfterPress = w->isVisible();
            QTest::keyRelease(w->focusWidget(), Qt::Key_Return);
        }),
                 mrOk);
        QVERIFY(openAfterPress);

        FooterWindow foreign;
        QCOMPARE(foreign.run([&](TfrmBasicFooter *w) {
            // A release whose press this window never saw does nothing, so No is clicked to end
            // the run.
            QTest::keyRelease(w->focusWidget(), Qt::Key_Return);
            openAfterForeignRelease = w->isVisible();
            footerButton(w, FooterButton::No)->click();
        }),
                 mrNo);
        QVERIFY(openAfterForeignRelease);
    }

    void multiLineFieldsNeedCtrlEnter()
    {
        FooterWindow f;
        bool openAfterPlainEnter = false;
        QCOMPARE(f.run([&](TfrmBasicFooter *w) {
            f.memo->setFocus();
            // Plain Return in the memo types a newline, later checked as its whole text, and
            // leaves the window open. Ctrl+Return presses Ok.
            QTest::keyClick(f.memo, Qt::Key_Return);
            openAfterPlainEnter = w->isVisible();
            QTest::keyClick(f.memo, Qt::Key_Return, Qt::ControlModifier);
        }),
                 mrOk);
        QVERIFY(openAfterPlainEnter);
        QCOMPARE(f.memo->toPlainText(), QStringLiteral("\n"));
    }

    void escapePressesCancelElseNo()
    {
        FooterWindow all;
        QCOMPARE(all.run([](TfrmBasicFooter *w) { clickKey(w, Qt::Key_Escape); }), mrCancel);

        FooterWindow noCancel;
        noCancel.window.footer()->setShowBtnCancel(false);
        // Without Cancel, Escape falls to No. With only Ok shown, Escape does nothing and Ok has
        // to be clicked.
        QCOMPARE(noCancel.run([](TfrmBasicFooter *w) { clickKey(w, Qt::Key_Escape); }), mrNo);

        FooterWindow okOnly;
        okOnly.window.footer()->setShowBtnCancel(false);
        okOnly.window.footer()->setShowBtnNo(false);
        bool stayed = false;
        QCOMPARE(okOnly.run([&stayed](TfrmBasicFooter *w) {
            clickKey(w, Qt::Key_Escape);
            stayed = w->isVisible();
            footerButton(w, FooterButton::Ok)->click();
        }),
                 mrOk);
        QVERIFY(stayed);
    }

    void tabMovesTheDefaultAcrossShownButtons()
    {
        FooterWindow f;
        QList<FooterButton> seen;
        f.run([&seen](TfrmBasicFooter *w) {
            // From Ok, four Tabs give No, Cancel, Ok, No: the default wraps around the shown
            // buttons.
            for (int i = 0; i < 4; ++i) {
                clickKey(w, Qt::Key_Tab);
                seen.append(w->footer()->defaultButton());
            }
            // Hiding the default leaves none; Tab then starts again at Ok.
            w->footer()->setShowBtnNo(false);
            // No was the default when it was hidden, so the default becomes None and the next Tabs
            // give Ok, then Cancel.
            seen.append(w->footer()->defaultButton());
            clickKey(w, Qt::Key_Tab);
            seen.append(w->footer()->defaultButton());
            clickKey(w, Qt::Key_Tab);
            seen.append(w->footer()->defaultButton());
            footerButton(w, FooterButton::Cancel)->click();
        });
        const QList<FooterButton> expected{FooterButton::No,   FooterButton::Cancel, FooterButton::Ok,
                                           FooterButton::No,   FooterButton::None,   FooterButton::Ok,
                                           FooterButton::Cancel};
        QCOMPARE(seen, expected);
    }

    void handlersMayKeepTheWindowOpen()
    {
        FooterWindow f;
        int refusals = 0;
        f.window.footer()->setOnOk([&refusals](bool &continueClosing) {
            // On the first click refusals becomes 1, not above 1, so closing is vetoed. On the
            // second it becomes 2 and the window closes with mrOk.
            continueClosing = ++refusals > 1;
        });
        bool stayedAfterFirstOk = false;
        QCOMPARE(f.run([&](TfrmBasicFooter *w) {
            footerButton(w, FooterButton::Ok)->click();
            stayedAfterFirstOk = w->isVisible();
            footerButton(w, FooterButton::Ok)->click();
        }),
                 mrOk);
        QVERIFY(stayedAfterFirstOk);

        FooterWindow bar;
        bool keep = true;
        // The exit handler vetoes while keep is true. Once keep is false, exit closes the window
        // with mrCancel.
        bar.window.windowBar()->setOnExit([&keep](bool &continueClosing) { continueClosing = !keep; });
        bool stayedAfterExit = false;
        QCOMPARE(bar.run([&](TfrmBasicFooter *w) {
            w->windowBar()->findChild<QToolButton *>(QStringLiteral("btnExit"))->click();
            stayedAfterExit = w->isVisible();
            keep = false;
            w->windowBar()->findChild<QToolButton *>(QStringLiteral("btnExit"))->click();
        }),
                 mrCancel);
        QVERIFY(stayedAfterExit);

        FooterWindow barOk;
        barOk.window.windowBar()->setShowBtnOk(true);
        // With the bar's Ok button shown, calling ok() directly closes the window with mrOk.
        QCOMPARE(barOk.run([](TfrmBasicFooter *w) { w->windowBar()->ok(); }), mrOk);
    }

    void modalWindowsGetTheModalBackground()
    {
        FooterWindow f;
        QColor background;
        f.run([&background](TfrmBasicFooter *w) {
            background = w->palette().color(QPalette::Window);
            // The colour is read while the window runs modally, then closeWithResult ends the
            // loop.
            w->closeWithResult(mrOk);
        });
        QCOMPARE(background, QColor(234, 234, 255));

        TfrmBasicFooter modeless;
        modeless.show();
        // A modeless window keeps another background, and exiting it from the bar leaves the
        // result mrCancel.
        QVERIFY(modeless.palette().color(QPalette::Window) != QColor(234, 234, 255));
        modeless.windowBar()->exit();
        QVERIFY(!modeless.isVisible());
        QCOMPARE(modeless.result(), mrCancel);
    }

    void designPositionedWindowsReturnToTheirPlace()
    {
        TfrmBasicFooter window;
        window.setDesignPositioned(true);
        window.move(120, 80);
        window.show();
        window.footer()->press(FooterButton::Cancel);
        QVERIFY(!window.isVisible());
        // A design-positioned window keeps the position it was moved to after Cancel hides it.
        QCOMPARE(window.pos(), QPoint(120, 80));
    }

    void copyrightRaisesItsHandler()
    {
        TfrmBasicFooter window;
        int raised = 0;
        window.windowBar()->setShowBtnCopyright(true);
        window.windowBar()->setOnCopyright([&raised] { ++raised; });
        window.show();
        window.windowBar()->findChild<QToolButton *>(QStringLiteral("btnCopyright"))->click();
        QCOMPARE(raised, 1);
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(FooterWindowTest)
#include "tst_FooterWindow.moc"
