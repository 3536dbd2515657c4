// The scan card dialog on the offscreen platform: reads of 14 characters end it, others wait;
// its test button on a developer's workstation; the pre-answered scans of tests.
#include "ModalDriver.h"
#include "TfrmScanner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using devices::input::TfrmScanner;
using framework::testing::expire;
using framework::testing::whenShown;

// Each slot hands whenShown a callback that acts on the dialog scanCard shows.
class ScannerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every slot and clears the environment variables and queued answers, so one test's
    // test cards or pre-answers do not reach the next.
    void cleanup()
    {
        qunsetenv("STAMPWISE_DEVELOPMENT");
        qunsetenv("STAMPWISE_TEST_CARD");
        qunsetenv("STAMPWISE_TEST_CARD_2");
        TfrmScanner::clearNextScans();
    }

    // Thirteen characters start the timer; at its expiry the read is too short, so the field is
    // cleared and the dialog stays open.
    void readOfThirteenIsIgnoredAndTheNextOfFourteenAccepted()
    {
        QWidget main;
        main.show();
        whenShown<TfrmScanner>([](TfrmScanner *dialog) {
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblCaption"))->text(),
                     QStringLiteral("Scan pas oude pas..."));
            QVERIFY(!dialog->findChild<QPushButton *>(QStringLiteral("btnTest"))->isVisible());
            auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("edtScan"));
            auto *timer = dialog->findChild<QTimer *>(QStringLiteral("TimerScan"));
            QCOMPARE(dialog->focusWidget(), field);
            QCOMPARE(timer->interval(), 300);
            QTest::keyClicks(field, QStringLiteral("1234567890123"));
            QVERIFY(timer->isActive());
            expire(timer);
            QVERIFY(dialog->isVisible());
            QVERIFY(field->text().isEmpty());
            // The blanks are trimmed away, leaving fourteen characters, so this expiry accepts the
            // dialog with that code.
            QTest::keyClicks(field, QStringLiteral(" 12345678901234 "));
            expire(timer);
        });
        QCOMPARE(TfrmScanner::scanCard(&main, QStringLiteral("Scan pas oude pas..."), false),
                 std::optional<QString>(QStringLiteral("12345678901234")));
    }

    void cancelGivesNothing()
    {
        QWidget main;
        main.show();
        whenShown<TfrmScanner>([](TfrmScanner *dialog) {
            // Cancel rejects the dialog, so scanCard gives nothing.
            QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("btnCancel"))->text(), QStringLiteral("Annuleren"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
        });
        QCOMPARE(TfrmScanner::scanCard(&main, QString::fromLatin1(TfrmScanner::kDefaultCaption), false), std::nullopt);
    }

    void testButtonGivesTheChosenTestCardOnADevelopersWorkstation()
    {
        qputenv("STAMPWISE_DEVELOPMENT", "1");
        qputenv("STAMPWISE_TEST_CARD", "11111111111111");
        qputenv("STAMPWISE_TEST_CARD_2", "22222222222222");
        QWidget main;
        main.show();
        // The flag picks the variable: false gives STAMPWISE_TEST_CARD, true gives
        // STAMPWISE_TEST_CARD_2.
        for (const bool second : {false, true}) {
            whenShown<TfrmScanner>([](TfrmScanner *dialog) {
                auto *test = dialog->findChild<QPushButton *>(QStringLiteral("btnTest"));
                QVERIFY(test->isVisible());
                QTest::mouseClick(test, Qt::LeftButton);
            });
            const auto code = TfrmScanner::scanCard(&main, QStringLiteral("Scan pas nieuwe pas..."), second);
            QCOMPARE(code, std::optional<QString>(second ? QStringLiteral("22222222222222") : QStringLiteral("11111111111111")));
        }
        // A configured code that is not 14 characters long offers no button.
        qputenv("STAMPWISE_TEST_CARD", "123");
        // A dialog built directly reads the changed variable when it is constructed, through
        // setSecondTestCode(false).
        TfrmScanner dialog;
        dialog.show();
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("btnTest"))->isVisible());
    }

    void preAnsweredScansNeedNoDialog()
    {
        // Pre-answers are used first in, first out; the nullopt entry answers as a cancel, and no
        // dialog is built even with a null parent.
        TfrmScanner::setNextScan(QStringLiteral("12345678901234"));
        TfrmScanner::setNextScan(std::nullopt);
        QCOMPARE(TfrmScanner::scanCard(nullptr, QString(), false), std::optional<QString>(QStringLiteral("12345678901234")));
        QCOMPARE(TfrmScanner::scanCard(nullptr, QString(), false), std::nullopt);
    }
};

QTEST_MAIN(ScannerTest)
#include "tst_TfrmScanner.moc"
