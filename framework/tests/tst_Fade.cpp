/*
 * Tests TPFade's default blend rate and delay, the accepted range of blend rates and the error
 * text for a refused one. It also checks the finished signal and the final level after fade in,
 * fade out and auto-reverse.
 */
#include "fade/TPFade.h"

#include <QSignalSpy>
#include <QtTest>

using framework::TPFade;

class FadeTest : public QObject {
    Q_OBJECT
private slots:
    void blendRateOutsideItsRangeIsRefused_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("-5") << -5 << false;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("256") << 256 << true;
        QTest::newRow("257") << 257 << false;
    }

    // Each row starts from a fresh TPFade, so a refused rate must leave the default 32 in place.
    void blendRateOutsideItsRangeIsRefused()
    {
        QFETCH(int, rate);
        QFETCH(bool, accepted);
        TPFade fade;
        QCOMPARE(fade.blendRate(), 32);
        QCOMPARE(fade.delay(), 1);
        QCOMPARE(fade.setBlendRate(rate), accepted);
        QCOMPARE(fade.blendRate(), accepted ? rate : 32);
        QCOMPARE(fade.errorString(),
                 accepted ? QString() : QStringLiteral("BlendRate must be between 0 and 256"));
    }

    void fadesInAndOptionallyBack()
    {
        TPFade fade;
        QPixmap logo(20, 10);
        logo.fill(Qt::blue);
        fade.setPicture(logo);
        fade.setBlendRate(4);
        fade.setDelay(0);
        QSignalSpy finished(&fade, &TPFade::finished);

        fade.fadeIn();
        QVERIFY(finished.wait(2000));
        QCOMPARE(fade.level(), 1.0);
        QVERIFY(!fade.isRunning());

        fade.fadeOut();
        QVERIFY(finished.wait(2000));
        QCOMPARE(fade.level(), 0.0);

        // With auto-reverse, one fadeIn ends back at level 0 and emits finished only once, making
        // three in all.
        fade.setAutoReverse(true);
        fade.fadeIn();
        QVERIFY(finished.wait(2000));
        QCOMPARE(finished.count(), 3);
        QCOMPARE(fade.level(), 0.0);
    }
};

QTEST_MAIN(FadeTest)
#include "tst_Fade.moc"
