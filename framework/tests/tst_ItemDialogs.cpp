/*
 * Tests the item dialogs and the veiled show by driving each modal window from a callback
 * registered with whenShown before exec or ShowVeiled blocks. The callback runs while the window
 * is open and must close it, or the blocking call would not return. TfrmNewItem keeps Ok disabled
 * until its text has non-blank content, and with a mask it refuses text that does not match.
 * TfrmSelectItem keeps Ok disabled until a list entry is chosen. ShowVeiled is checked by looking
 * for a child named veil on the registered main window, both while the dialog runs and after it
 * returns.
 */
#include "ModalDriver.h"

#include "dialogs/ShowVeiled.h"
#include "dialogs/TfrmNewItem.h"
#include "dialogs/TfrmSelectItem.h"
#include "frame/MainWindow.h"
#include "frame/ModalResult.h"
#include "frame/TPFooterButtons.h"
#include "frame/TPWindowBar.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace framework;
using framework::testing::clickKey;
using framework::testing::whenShown;

class ItemDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void newItemOkNeedsNonBlankText()
    {
        TfrmNewItem dialog;
        QCOMPARE(dialog.caption(), QStringLiteral("New item"));
        auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("edtName"));
        QVERIFY(field);
        QCOMPARE(field->maxLength(), 50);
        QPushButton *ok = dialog.footer()->button(FooterButton::Ok);
        // Ok stays disabled for empty text and for text of only spaces, so the check trims first:
        // "   " keeps it off while " Pen " turns it on.
        QVERIFY(!ok->isEnabled());
        field->setText(QStringLiteral("   "));
        QVERIFY(!ok->isEnabled());
        field->setText(QStringLiteral(" Pen "));
        QVERIFY(ok->isEnabled());
        // Cancel is shown by default here, unlike TfrmSelectItem below.
        QVERIFY(dialog.footer()->showBtnCancel());
    }

    void newItemMaskRefusesMismatchingText()
    {
        TfrmNewItem dialog;
        dialog.setCaption(QStringLiteral("Amount"));
        dialog.setMask(QStringLiteral("\\d+"));
        bool refused = false;
        // Pressing Ok with "12a" does not close the window, because the text must match \d+ as a
        // whole; refused records that it was still visible, and the matching "12" is then accepted
        // with Return.
        whenShown<TfrmNewItem>([&refused](TfrmNewItem *shown) {
            shown->setText(QStringLiteral("12a"));
            shown->footer()->press(FooterButton::Ok);
            refused = shown->isVisible();
            shown->setText(QStringLiteral("12"));
            clickKey(shown, Qt::Key_Return);
        });
        QCOMPARE(dialog.exec(), mrOk);
        QVERIFY(refused);
        QCOMPARE(dialog.text(), QStringLiteral("12"));
        // The caption set on the dialog before exec appears on its window bar.
        QCOMPARE(dialog.windowBar()->caption(), QStringLiteral("Amount"));

        TfrmNewItem cancelled;
        // Escape closes without an answer and yields mrCancel.
        whenShown<TfrmNewItem>([](TfrmNewItem *shown) { clickKey(shown, Qt::Key_Escape); });
        QCOMPARE(cancelled.exec(), mrCancel);
    }

    void selectItemOkWaitsForAChoice()
    {
        TfrmSelectItem dialog;
        QCOMPARE(dialog.caption(), QStringLiteral("Select item"));
        dialog.setItems({QStringLiteral("Receipt printer"), QStringLiteral("Card printer")});
        auto *list = dialog.findChild<QComboBox *>(QStringLiteral("cmbItems"));
        QVERIFY(list && !list->isEditable());
        // Unlike TfrmNewItem, Cancel is hidden until setShowCancel(true).
        QVERIFY(!dialog.footer()->showBtnCancel());
        QPushButton *ok = dialog.footer()->button(FooterButton::Ok);
        QVERIFY(!ok->isEnabled());
        QVERIFY(dialog.selectedText().isEmpty());

        whenShown<TfrmSelectItem>([list](TfrmSelectItem *shown) {
            // With nothing selected, pressDefault reports false and the dialog stays open, so the
            // explicit Ok after choosing index 1 is what ends exec.
            QVERIFY(!shown->footer()->pressDefault());
            list->setCurrentIndex(1);
            shown->footer()->press(FooterButton::Ok);
        });
        QCOMPARE(dialog.exec(), mrOk);
        QCOMPARE(dialog.selectedText(), QStringLiteral("Card printer"));

        dialog.setShowCancel(true);
        QVERIFY(dialog.footer()->showBtnCancel());
    }

    void showVeiledCoversTheControlWhileTheWindowRuns()
    {
        QWidget main;
        main.setGeometry(10, 20, 500, 400);
        auto *control = new QWidget(&main);
        control->setGeometry(30, 40, 200, 100);
        main.show();
        // Registering main as the main window is what lets the veil be found as its child; it is
        // reset to nullptr at the end because main is destroyed when the test returns.
        setMainWindow(&main);

        TfrmNewItem window;
        QRect veiled;
        double opacity = 0;
        whenShown<TfrmNewItem>([&](TfrmNewItem *shown) {
            // The veil is only sampled when present and visible, so a missing veil leaves veiled
            // empty and fails the comparison below.
            if (auto *veil = main.findChild<QWidget *>(QStringLiteral("veil")); veil && veil->isVisible()) {
                veiled = veil->geometry();
                opacity = veil->windowOpacity();
            }
            shown->footer()->press(FooterButton::Cancel);
        });
        QCOMPARE(ShowVeiled(&window, control), mrCancel);
        // The veil covers exactly the control's area in global coordinates, at an opacity within
        // 0.01 of 128/255, and it is gone once ShowVeiled returns.
        QCOMPARE(veiled, QRect(control->mapToGlobal(QPoint(0, 0)), control->size()));
        QVERIFY(qAbs(opacity - 128 / 255.0) < 0.01);
        QVERIFY(!main.findChild<QWidget *>(QStringLiteral("veil")));

        // Without a control the main window is veiled.
        whenShown<TfrmNewItem>([&](TfrmNewItem *shown) {
            if (auto *veil = main.findChild<QWidget *>(QStringLiteral("veil")))
                veiled = veil->geometry();
            // The same window is shown again; text is set so that Ok is enabled and the press
            // closes it with mrOk.
            shown->setText(QStringLiteral("x"));
            shown->footer()->press(FooterButton::Ok);
        });
        QCOMPARE(ShowVeiled(&window), mrOk);
        QCOMPARE(veiled, QRect(main.mapToGlobal(QPoint(0, 0)), main.size()));
        setMainWindow(nullptr);
    }
};

QTEST_MAIN(ItemDialogsTest)
#include "tst_ItemDialogs.moc"
