// Both sides of the messenger over real local sockets in the user's private folder, inside one
// process: two messagers, the terminal's TCam with a launcher that brings up an in-process reader,
// and strangers (another process, raw bytes) that must not be heard.
#include <CameraReaderControl.h>
#include <Commands.h>
#include <MessageWire.h>
#include <PrivateFolder.h>
#include <ReaderLauncher.h>
#include <TCam.h>
#include <TDTMessager.h>

#include "FakeReader.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTest>

#include <cstring>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using messenger::TDTMessager;
using messenger::testing::FakeReader;
using namespace Qt::StringLiterals;

namespace {

// Socket names of their own, so that test runs in parallel never meet.
QString uniqueName(const char *what)
{
    static int count = 0;
    return QStringLiteral("msgtest-%1-%2-%3").arg(QString::fromLatin1(what)).arg(getpid()).arg(++count);
}

struct Received {
    QStringList texts;
    explicit Received(TDTMessager &messager)
    {
        QObject::connect(&messager, &TDTMessager::OnRecString,
                         [this](TDTMessager::Sender, int tag, const QString &text) {
                             QCOMPARE(tag, 0);
                             texts << text;
                         });
    }
};

struct Traces {
    QStringList lines;
    explicit Traces(TDTMessager &messager)
    {
        messager.setTrace([this](const QString &line) { lines << line; });
    }
    bool contains(const QString &part) const { return lines.filter(part).size() > 0; }
    bool contains(const char *part) const { return contains(QString::fromLatin1(part)); }
};

// Another process connects to the socket and writes `bytes`, then ends.
pid_t sendFromChildProcess(const QString &socketPath, const std::string &bytes)
{
    const QByteArray path = socketPath.toLocal8Bit();
    const pid_t child = fork();
    if (child == 0) {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            [[maybe_unused]] const auto written = write(fd, bytes.data(), bytes.size());
            usleep(300 * 1000); // stay connected until the listener has looked at the peer
        }
        _exit(0);
    }
    return child;
}

} // namespace

class MessengerSocketTest : public QObject
{
    Q_OBJECT

private slots:
    void bothSidesTalkAndTheReceiverAnswersItsSender()
    {
        const QString readerName = uniqueName("reader");
        TDTMessager reader;
        TDTMessager terminal;
        QVERIFY(reader.listen(readerName));
        Received atReader(reader);
        Received atTerminal(terminal);

        QVERIFY(!reader.reply(QStringLiteral("nobody")));      // no sender yet
        QVERIFY(!terminal.SendText(uniqueName("absent"), u"x"_s)); // no one there: skipped

        QVERIFY(terminal.SendText(readerName, QStringLiteral("strtCam")));
        QVERIFY(terminal.SendText(readerName, QString()));
        QTRY_COMPARE(atReader.texts, (QStringList{u"strtCam"_s, u""_s}));

        // The reply goes back to the sender; single-byte text, '?' for what it cannot carry.
        QVERIFY(reader.reply(QStringLiteral("startOk")));
        QVERIFY(reader.reply(QStringLiteral("Caf\u00e9 \u20ac \u0141")));
        QTRY_COMPARE(atTerminal.texts, (QStringList{u"startOk"_s, u"Caf\u00e9 \u20ac ?"_s}));

        // A disabled messager hears nothing, and the stream stays in step when it is enabled again.
        reader.setEnabled(false);
        QVERIFY(terminal.SendText(readerName, QStringLiteral("hideCam")));
        QTest::qWait(50);
        reader.setEnabled(true);
        QVERIFY(terminal.SendText(readerName, QStringLiteral("showCam")));
        QTRY_COMPARE(atReader.texts.size(), 3);
        QCOMPARE(atReader.texts.last(), QStringLiteral("showCam"));
    }

    void theSocketLivesInThePrivateFolder()
    {
        const QString name = uniqueName("where");
        TDTMessager reader;
        QVERIFY(reader.listen(name));
        const QString path = terminal::mainloop::userSocketPath(name);
        QVERIFY(path.startsWith(terminal::mainloop::userRuntimeFolder().path));
        QVERIFY(QFileInfo::exists(path));
        TDTMessager second;
        Traces traces(second);
        QVERIFY(!second.listen(name)); // a live listener keeps its name
        QVERIFY(traces.contains("already in use"));
    }

    void aProcessTheFilterRefusesIsNotHeard()
    {
        const QString name = uniqueName("filter");
        TDTMessager reader;
        Traces traces(reader);
        Received received(reader);
        reader.setPeerFilter([](pid_t pid) { return pid == getpid(); });
        QVERIFY(reader.listen(name));

        const pid_t stranger = sendFromChildProcess(terminal::mainloop::userSocketPath(name),
                                                    messenger::encodeMessage("1234567890"));
        QTRY_VERIFY(traces.contains(QStringLiteral("process %1 ignored").arg(stranger)));
        int status = 0;
        waitpid(stranger, &status, 0);

        TDTMessager own;
        QVERIFY(own.SendText(name, QStringLiteral("showCam")));
        QTRY_COMPARE(received.texts, QStringList{u"showCam"_s}); // the stranger's text never came
    }

    void malformedAndOversizedMessagesAreDroppedAndTraced()
    {
        const QString name = uniqueName("bad");
        TDTMessager reader;
        Traces traces(reader);
        Received received(reader);
        QVERIFY(reader.listen(name));

        const struct {
            std::string bytes;
            const char *trace;
        } cases[] = {
            {std::string("\x7f\xff\xff\xff", 4) + "x", "above the limit"},
            {messenger::encodeMessage("strtCam").substr(0, 8), "ended inside a message"},
        };
        for (const auto &c : cases) {
            traces.lines.clear();
            QLocalSocket raw;
            raw.connectToServer(terminal::mainloop::userSocketPath(name));
            QVERIFY(raw.waitForConnected(1000));
            raw.write(c.bytes.data(), static_cast<qint64>(c.bytes.size()));
            QVERIFY(raw.waitForBytesWritten(1000));
            if (std::string(c.trace) == "ended inside a message")
                raw.disconnectFromServer();
            QTRY_VERIFY2(traces.contains(c.trace), c.trace);
        }
        QVERIFY(received.texts.isEmpty());

        TDTMessager terminal; // the listener goes on serving others
        QVERIFY(terminal.SendText(name, QStringLiteral("showCam")));
        QTRY_COMPARE(received.texts, QStringList{u"showCam"_s});
    }

    void cameraControllerStartsShowsHidesAndEndsTheReader()
    {
        const QString name = uniqueName("cam");
        messenger::testing::InProcessLauncher launcher(name);
        messenger::TCam cam(launcher, nullptr, name);
        QSignalSpy texts(&cam, &messenger::TCam::textReceived);
        QCOMPARE(launcher.launches, 1);

        // The start timer tells the reader to start until it answers, then stops.
        QTRY_VERIFY(!launcher.reader->commands.isEmpty());
        QCOMPARE(launcher.reader->commands.first(), QStringLiteral("strtCam"));
        QTest::qWait(350);
        QCOMPARE(launcher.reader->commands.count(QStringLiteral("strtCam")), 1);

        cam.show();
        cam.hide();
        QTRY_COMPARE(launcher.reader->commands, (QStringList{u"strtCam"_s, u"showCam"_s, u"hideCam"_s}));
        QCOMPARE(launcher.launches, 1);

        // Decoded texts come out; "startOk" never does.
        launcher.reader->messager.reply(QStringLiteral("startOk"));
        launcher.reader->messager.reply(QStringLiteral("8712345678901"));
        QTRY_COMPARE(texts.size(), 1);
        QCOMPARE(texts.first().first().toString(), QStringLiteral("8712345678901"));

        // Ended: the next show starts a new reader, which is told to start and to show.
        cam.kill();
        QCOMPARE(launcher.ended, QList<pid_t>{getpid()});
        cam.show();
        QCOMPARE(launcher.launches, 2);
        QTRY_VERIFY(launcher.reader->commands.contains(QStringLiteral("strtCam")));
    }

    void cameraControllerIgnoresAReaderItDidNotStart()
    {
        const QString name = uniqueName("other");
        messenger::testing::InProcessLauncher launcher(name);
        launcher.reportedPid = getppid(); // the listener is this process, not the one "started"
        messenger::TCam cam(launcher, nullptr, name);
        Traces traces(cam.messager());
        QTRY_VERIFY(traces.contains(QStringLiteral("process %1 ignored").arg(getpid())));
        cam.show();
        QTest::qWait(150);
        QVERIFY(launcher.reader->commands.isEmpty()); // neither "strtCam" nor "showCam" reached it
    }
};

class CameraReaderControlTest : public QObject
{
    Q_OBJECT

    struct Rig {
        QString name = uniqueName("control");
        messenger::testing::InProcessLauncher *launcher = new messenger::testing::InProcessLauncher(name);
        messenger::CameraReaderControl control{std::unique_ptr<messenger::ReaderLauncher>(launcher), nullptr, name};
        int everyReaderEnded = 0;
        int launchesBeforeFirstEnd = -1;
        Rig()
        {
            control.setEndEveryReader([this] {
                if (everyReaderEnded++ == 0)
                    launchesBeforeFirstEnd = launcher->launches;
            });
        }
    };

private slots:
    void aSecondLookupWithinTwoSecondsIsDropped()
    {
        Rig rig;
        rig.control.begin();
        QTRY_VERIFY(rig.launcher->reader && rig.launcher->reader->commands.contains(u"strtCam"_s));

        QVERIFY(rig.control.lookupMayStart());
        QTRY_VERIFY(rig.launcher->reader->commands.contains(u"hideCam"_s)); // each lookup hides it
        QVERIFY(!rig.control.lookupMayStart()); // the same code sent again 1.1 s later
        // A code after the pause (2.5 s after the first) is looked up; a busy machine may fire the
        // pause's timer late, so the test waits for it rather than for a fixed time.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.control.lookupPaused(), messenger::CameraReaderControl::kLookupPauseMs * 3);
        QVERIFY(rig.control.lookupMayStart());
    }

    void aReaderThatEndedIsShownAgainOnlyWhenTheScreenAllows()
    {
        Rig rig;
        bool mayShow = false;
        rig.control.setMayShowAgain([&mayShow] { return mayShow; });
        rig.control.begin();
        QTRY_VERIFY(rig.launcher->reader && !rig.launcher->reader->commands.isEmpty());
        QCOMPARE(rig.launcher->launches, 1);

        rig.launcher->crash();
        QTest::qWait(150); // a customer is on screen: it stays away
        QCOMPARE(rig.launcher->launches, 1);
        mayShow = true;
        QTRY_COMPARE(rig.launcher->launches, 2);
        QTRY_VERIFY(rig.launcher->reader && rig.launcher->reader->commands.contains(u"strtCam"_s));
        QVERIFY(rig.launcher->ended.isEmpty()); // a crashed reader's id is never signalled
    }

    // A code left in view while its card is on screen is passed on once; once the reader shows
    // again (the card has left the screen) the same code is a new scan.
    void aCodeLeftInViewIsPassedOnOnce()
    {
        Rig rig;
        QSignalSpy codes(&rig.control, &messenger::CameraReaderControl::codeReceived);
        rig.control.begin();
        QTRY_VERIFY(rig.launcher->reader && rig.launcher->reader->commands.contains(u"strtCam"_s));
        for (int i = 0; i < 5; ++i)
            rig.launcher->reader->messager.reply(u"2201000001"_s);
        rig.launcher->reader->messager.reply(u"2201000006"_s);
        QTRY_COMPARE(codes.size(), 2);
        rig.launcher->reader->messager.reply(u"2201000006"_s);
        rig.control.show();
        rig.launcher->reader->messager.reply(u"2201000006"_s);
        QTRY_COMPARE(codes.size(), 3);
        QCOMPARE(codes.at(0).first().toString(), u"2201000001"_s);
        QCOMPARE(codes.at(1).first().toString(), u"2201000006"_s);
        QCOMPARE(codes.at(2).first().toString(), u"2201000006"_s);
    }

    // After a crash of the terminal its reader lives on under the reader's name: camera mode
    // ends it before starting its own. Readers that still end at once, without a word, are not
    // started in an endless loop: the status says so, and "Kill camera..." tries again.
    void staleReaderIsEndedAndSilentEndsStopTheLoop()
    {
        Rig rig;
        QSignalSpy keepsEnding(&rig.control, &messenger::CameraReaderControl::readerKeepsEnding);
        rig.launcher->endsAtOnce = true;
        rig.control.begin();
        QCOMPARE(rig.launchesBeforeFirstEnd, 0);
        QTRY_COMPARE(keepsEnding.size(), 1);
        QCOMPARE(rig.launcher->launches, messenger::CameraReaderControl::kSilentEndsBeforeGivingUp);
        QVERIFY(rig.control.gaveUp());
        rig.control.show(); // the screen going idle does not start the loop again
        QTest::qWait(150);
        QCOMPARE(rig.launcher->launches, messenger::CameraReaderControl::kSilentEndsBeforeGivingUp);

        rig.launcher->endsAtOnce = false;
        rig.control.killReaders();
        rig.control.show();
        QTRY_VERIFY(rig.launcher->reader && rig.launcher->reader->commands.contains(u"strtCam"_s));
        QVERIFY(!rig.control.gaveUp());
    }

    void killedReadersStartAgainAtTheNextShowOnly()
    {
        Rig rig;
        rig.control.begin();
        QTRY_VERIFY(rig.launcher->reader && !rig.launcher->reader->commands.isEmpty());
        rig.control.killReaders();
        QCOMPARE(rig.everyReaderEnded, 2); // at the start of camera mode, and now
        QCOMPARE(rig.launcher->ended.size(), 1);
        QTest::qWait(150); // the watch does not bring it back
        QCOMPARE(rig.launcher->launches, 1);
        rig.control.show();
        QCOMPARE(rig.launcher->launches, 2);

        rig.control.end();
        rig.control.show(); // after the terminal's end nothing starts it
        QCOMPARE(rig.launcher->launches, 2);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    MessengerSocketTest sockets;
    CameraReaderControlTest control;
    return QTest::qExec(&sockets, argc, argv) | QTest::qExec(&control, argc, argv);
}

#include "MessengerSocketTest.moc"
