/*
 * Checks the sounds module against a recording output that collects each played wave name and tone
 * in place of real sound. Before every test, init empties the recorder, installs it and switches
 * sounds on; cleanup removes it and switches sounds off, so each test starts from an empty record.
 * The last test leaves no recorder set so that play and beep take their real device path.
 */
#include "sounds/Sounds.h"

#include <QFile>
#include <QtTest>

using namespace framework;

class SoundsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_output.clear();
        sounds::setOutput(&m_output);
        sounds::setEnabled(true);
    }
    void cleanup()
    {
        // The output is cleared so that no test, and no later code, writes into this test object's
        // member.
        sounds::setOutput(nullptr);
        sounds::setEnabled(false);
    }

    void playsByNameIgnoringCase()
    {
        QVERIFY(sounds::play(QStringLiteral("dialog")));
        QVERIFY(sounds::play(QStringLiteral("Notify")));
        // An unknown name returns false and records nothing, and recorded names come out
        // upper-cased, as the comparison shows.
        QVERIFY(!sounds::play(QStringLiteral("fanfare")));
        QCOMPARE(m_output.waves, QStringList({QStringLiteral("DIALOG"), QStringLiteral("NOTIFY")}));
    }

    void switchOffPlaysNothing()
    {
        sounds::setEnabled(false);
        QVERIFY(!sounds::play(QStringLiteral("reminder")));
        QVERIFY(!sounds::beep(3000, 5));
        QVERIFY(m_output.waves.isEmpty());
        QVERIFY(m_output.tones.isEmpty());
    }

    void beepsWithinRange()
    {
        QVERIFY(sounds::beep(3000, 5));
        // Both a frequency of 20 and a duration of 0 are refused, so only the first tone reaches
        // the recorder.
        QVERIFY(!sounds::beep(20, 100));
        QVERIFY(!sounds::beep(3000, 0));
        QCOMPARE(m_output.tones, (QList<RecordingSoundOutput::Tone>{{3000, 5}}));
    }

    void everySoundIsAWaveResource()
    {
        QCOMPARE(sounds::names().size(), 8);
        for (const QString &name : sounds::names()) {
            QFile file(QStringLiteral(":/sounds/%1.wav").arg(name));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
            // A WAVE file's first 12 bytes are "RIFF", a four-byte size and "WAVE", so both ends
            // of this header are checked.
            const QByteArray header = file.read(12);
            QVERIFY(header.startsWith("RIFF") && header.endsWith("WAVE"));
        }
    }

    void theAudioDeviceFailsSilentlyWithoutAudio()
    {
        sounds::setOutput(nullptr);
        QVERIFY(sounds::play(QStringLiteral("info")));
        QVERIFY(sounds::beep(3000, 5));
        // Keeps the event loop running for 50 ms so that the playback these calls started can run
        // before cleanup.
        QTest::qWait(50);
    }

private:
    RecordingSoundOutput m_output;
};

QTEST_GUILESS_MAIN(SoundsTest)
#include "tst_Sounds.moc"
