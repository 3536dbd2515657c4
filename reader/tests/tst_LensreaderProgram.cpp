// The lensreader program as the terminal meets it: started on a folder of frames that show a
// card's QR code, talked to over the messenger, ended by its command.
#include <CodeFrames.h>
#include <IniFile.h>
#include <TDTMessager.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;
using messenger::TDTMessager;

namespace {

// Upper limit for each wait on the child program: its start, its name showing up on the messenger,
// its replies and its exit.
constexpr int kStartLimitMs = 20000;

// Starts the built lensreader (its path comes from the LENSREADER macro) with STAMPWISE_HOME set
// to the test folder and Qt's offscreen platform, so it needs no display; its stderr goes to the
// test's own output, and the parent owns the process.
QProcess *startReader(const QString &home, const QStringList &arguments, QObject *parent)
{
    auto *process = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"STAMPWISE_HOME"_s, home);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(QStringLiteral(LENSREADER), arguments);
    return process;
}

} // namespace

class tst_LensreaderProgram : public QObject
{
    Q_OBJECT

private slots:
    void readsACardForTheTerminal();
    void exitCodesSayWhatFailed();
};

void tst_LensreaderProgram::readsACardForTheTerminal()
{
    QTemporaryDir home;
    const QString frames = home.filePath(u"frames"_s);
    QVERIFY(QDir().mkpath(frames));
    // One card frame at module size 4 is saved three times, so the reader has frames to read from
    // the folder.
    const QImage card = reader::frames::codeFrame({u"6001234567"_s, u"QRCode"_s, 4});
    for (int i = 1; i <= 3; ++i)
        QVERIFY(card.save(u"%1/frame-%2.png"_s.arg(frames).arg(i)));

    // Adding the test's process id keeps runs started side by side from reaching each other's
    // reader.
    const QString name = u"Scanner-test-%1"_s.arg(getpid());
    QProcess *reader = startReader(home.path(), {u"--frames"_s, frames, u"--messenger-name"_s, name}, this);
    QVERIFY(reader->waitForStarted());

    TDTMessager terminal;
    QStringList received;
    connect(&terminal, &TDTMessager::OnRecString, this,
            [&received](TDTMessager::Sender, int, const QString &text) { received << text; });
    // The reader registers its name some time after it starts, so the test waits for it before
    // sending.
    QTRY_VERIFY_WITH_TIMEOUT(terminal.isPresent(name), kStartLimitMs);
    QVERIFY(terminal.SendText(name, u"strtCam"_s));
    // The first reply answers strtCam and the second is the code read from the frames.
    QTRY_VERIFY_WITH_TIMEOUT(received.size() >= 2, kStartLimitMs);
    QCOMPARE(received.at(0), u"startOk"_s);
    QCOMPARE(received.at(1), u"6001234567"_s);

    // The camera chosen is kept in the reader's own settings file.
    const auto settings = protocol::IniFile::load(home.filePath(u"Settings/settings.ini"_s).toStdString());
    QVERIFY(settings);
    QCOMPARE(settings->value("CamScanner", "CurrentDevice"), std::optional<std::string>("0"));

    // A second reader under the same name gives way.
    QProcess *second = startReader(home.path(), {u"--frames"_s, frames, u"--messenger-name"_s, name}, this);
    QVERIFY(second->waitForFinished(kStartLimitMs));
    // Exit code 4 means the name was already in use; the first reader keeps running.
    QCOMPARE(second->exitCode(), 4);

    QVERIFY(terminal.SendText(name, u"killCam"_s));
    // killCam ends the reader by itself, with a normal exit and code 0.
    QVERIFY(reader->waitForFinished(kStartLimitMs));
    QCOMPARE(reader->exitStatus(), QProcess::NormalExit);
    QCOMPARE(reader->exitCode(), 0);
}

void tst_LensreaderProgram::exitCodesSayWhatFailed()
{
    QTemporaryDir home;
    struct Case {
        QStringList arguments;
        int exitCode;
        QByteArray output;
    };
    // --version prints the name and version and exits 0; an unknown option exits 2 and a missing
    // frames folder exits 3, both with nothing on stdout.
    const Case cases[] = {
        {{u"--version"_s}, 0, "lensreader " STAMPWISE_VERSION "\n"},
        {{u"--no-such-option"_s}, 2, {}},
        {{u"--frames"_s, home.filePath(u"missing"_s)}, 3, {}},
    };
    for (const Case &c : cases) {
        QProcess *process = startReader(home.path(), c.arguments, this);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        QVERIFY(process->waitForFinished(kStartLimitMs));
        QCOMPARE(process->exitCode(), c.exitCode);
        QCOMPARE(process->readAllStandardOutput(), c.output);
    }
}

QTEST_GUILESS_MAIN(tst_LensreaderProgram)
#include "tst_LensreaderProgram.moc"
