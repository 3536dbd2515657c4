/*
 * Tests the keypad dialog by building a TfrmKeyPad with a project code, a points flag and a third
 * argument, then pressing its buttons by objectName and reading back the composed text, the dialog
 * result and the requests sent to TPDialog. TPDialog's queued answers and its list of recent
 * requests are static state that every test shares, so init empties both before each test runs.
 */
#include <TfrmKeyPad.h>

#include <dialogs/TPDialog.h>
#include <frame/ModalResult.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using transactions::TfrmKeyPad;

class TfrmKeyPadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        framework::TPDialog::clearNextAnswers();
        framework::TPDialog::clearRecentRequests();
    }

    // Pressing Ok on the initial "0,00" raises a prompt, and the pad stays open after the prompt
    // is answered. The keypad then composes "25,50" from 2, 5, comma and 5, and a second Ok closes
    // the pad with mrOk.
    void okWithoutAnAmountAsksForOne()
    {
        TfrmKeyPad pad("220200", false, 0);
        pad.show();
        QCOMPARE(pad.findChild<QLineEdit *>(QStringLiteral("edtPaid"))->text(), QStringLiteral("0,00"));
        framework::TPDialog::setNextAnswer(framework::mrOk);
        pad.btnOkClick();
        QCOMPARE(framework::TPDialog::recentRequests().back().text, QStringLiteral("Voer een bedrag in..."));
        QVERIFY(pad.isVisible());

        for (const char *name : {"btn2", "btn5", "BtnComma", "btn5"})
            QTest::mouseClick(pad.findChild<QPushButton *>(QString::fromLatin1(name)), Qt::LeftButton);
        QCOMPARE(pad.text(), QStringLiteral("25,50"));
        pad.btnOkClick();
        QCOMPARE(pad.result(), framework::mrOk);
    }

    void minimumIsShownAndEnforced()
    {
        TfrmKeyPad pad("220200", false, 1);
        pad.show();
        // In cents mode 150000 shows as "1500,00". The first typed key replaces the preset value
        // instead of appending to it, so typing 4 gives "0,04".
        pad.SetMinimum(150000);
        QCOMPARE(pad.text(), QStringLiteral("1500,00"));
        QTest::keyClicks(pad.findChild<QLineEdit *>(QStringLiteral("edtPaid")), QStringLiteral("4"));
        QCOMPARE(pad.text(), QStringLiteral("0,04"));
        framework::TPDialog::setNextAnswer(framework::mrOk);
        pad.btnOkClick();
        QCOMPARE(framework::TPDialog::recentRequests().back().text,
                 QStringLiteral("Bedrag is kleiner dan het minimale bedrag"));
        QVERIFY(pad.isVisible());

        // Setting the minimum again puts the value back to exactly the minimum, so Ok accepts it.
        pad.SetMinimum(150000);
        pad.btnOkClick(); // the minimum itself is enough
        QCOMPARE(pad.result(), framework::mrOk);
    }

    void pointsInputTakesWholeNumbers()
    {
        TfrmKeyPad pad("220100", true, 1);
        // isVisibleTo is used because this pad is never shown, so isVisible would be false for
        // every child.
        QVERIFY(!pad.findChild<QPushButton *>(QStringLiteral("BtnComma"))->isVisibleTo(&pad));
        pad.btnNbrsClick(7);
        pad.btnNbrsClick(5);
        QCOMPARE(pad.text(), QStringLiteral("75"));
        // Project "141103" still shows "0,00" and the payment title even though its points flag is
        // true.
        TfrmKeyPad upgrade("141103", true, 0); // the upgrade dialog always takes money
        QCOMPARE(upgrade.text(), QStringLiteral("0,00"));
        QCOMPARE(upgrade.findChild<QLineEdit *>(QStringLiteral("edtTitle"))->text(),
                 QStringLiteral("Voer onderstaand het betaalde bedrag in"));
    }

    // Each row lists what is typed and the expected text after Backspace and then after Delete. In
    // points mode only the last digit goes, while in cents mode the whole value resets.
    void backspaceByEntryMode_data()
    {
        QTest::addColumn<bool>("pointsInput");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterBackspace");
        QTest::addColumn<QString>("afterDelete");
        // Whole numbers: the field edits itself, its caret at the end.
        QTest::newRow("whole numbers") << true << "750" << "75" << "75";
        // Cents: the dialog composes the text; both keys clear it.
        QTest::newRow("cents") << false << "750" << "0,00" << "0,00";
    }

    void backspaceByEntryMode()
    {
        // Project "220100" is used for both rows, so only pointsInput differs between them.
        QFETCH(bool, pointsInput);
        QFETCH(QString, typed);
        QFETCH(QString, afterBackspace);
        QFETCH(QString, afterDelete);
        TfrmKeyPad pad("220100", pointsInput, 1);
        pad.show();
        auto *paid = pad.findChild<QLineEdit *>(QStringLiteral("edtPaid"));
        QTest::keyClicks(paid, typed);
        QTest::keyClick(paid, Qt::Key_Backspace);
        QCOMPARE(pad.text(), afterBackspace);
        QTest::keyClick(paid, Qt::Key_Delete);
        QCOMPARE(pad.text(), afterDelete);
    }
};

QTEST_MAIN(TfrmKeyPadTest)
#include "tst_TfrmKeyPad.moc"
