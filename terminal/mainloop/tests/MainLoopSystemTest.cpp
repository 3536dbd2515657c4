// The main loop's parts that meet the operating system: the single-instance socket, ending the
// camera reader's processes, the station writes and the handler of unexpected errors.
#include "PrivateFolder.h"
#include "ProcessTerminator.h"
#include "ProgramError.h"
#include "SingleInstance.h"
#include "StationWrites.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace terminal::mainloop {
namespace {

// One QCoreApplication serves the whole test binary, since Qt allows one per process. It is
// created on first use and never deleted, and argc and argv are static because the application
// keeps referring to them.
QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "terminal_mainloop_system_tests";
    static char *argv[] = {name, nullptr};
    static auto *instance = new QCoreApplication(argc, argv);
    return *instance;
}

// Runs the event loop until `done` or the time limit.
template <typename Predicate>
bool processUntil(Predicate done, int limitMs = 5000)
{
    // Events are processed in slices of at most 10 ms. The predicate is checked once more at the
    // end, so a result that arrives at the deadline still counts.
    const QDeadlineTimer deadline(limitMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The first instance runs on its own thread with its own event loop, so that a second one can
// wait for the answer on this thread the way a second process would.
class FirstInstanceThread {
public:
    explicit FirstInstanceThread(const QString &name)
    {
        // The first SingleInstance is created, run and destroyed on the worker thread, so its
        // socket and connections belong to that thread's event loop.
        m_thread.reset(QThread::create([this, name] {
            SingleInstance first(name);
            m_role = first.start();
            // Using first as the context object makes the lambdas run on the worker thread. The
            // counters are atomic because the test thread reads them.
            QObject::connect(&first, &SingleInstance::anotherInstanceStarted, &first, [this] { ++m_starts; });
            QObject::connect(&first, &SingleInstance::wakeRequested, &first, [this] { ++m_wakes; });
            // Set only after start and both connections, so the constructor returns once the first
            // instance is running and counting.
            m_ready = true;
            QEventLoop loop;
            while (!m_stop)
                loop.processEvents(QEventLoop::AllEvents, 10);
        }));
        m_thread->start();
        // The constructor busy-waits in 1 ms sleeps until the worker is ready.
        while (!m_ready)
            QThread::msleep(1);
    }
    ~FirstInstanceThread()
    {
        // Setting m_stop ends the worker's loop, and wait joins the thread before the members are
        // destroyed.
        m_stop = true;
        m_thread->wait();
    }

    SingleInstance::Role role() const { return m_role; }
    int starts() const { return m_starts; }
    int wakes() const { return m_wakes; }

private:
    std::unique_ptr<QThread> m_thread;
    std::atomic<bool> m_ready{false};
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_starts{0};
    std::atomic<int> m_wakes{0};
    // Written by the worker before m_ready is set; role() is read only after the constructor's
    // wait has seen m_ready.
    SingleInstance::Role m_role = SingleInstance::Role::Second;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test gets a fresh temporary folder, so socket paths never collide between tests.
        app();
        ASSERT_TRUE(m_dir.isValid());
    }
    QString name() const { return m_dir.filePath(QStringLiteral("PH.Stampwise2012_!")); }

    QTemporaryDir m_dir;
};

TEST_F(SingleInstanceTest, TheSecondSendsOneAndGetsTwo)
{
    FirstInstanceThread first(name());
    EXPECT_EQ(first.role(), SingleInstance::Role::First);

    // Here the second instance gets the first one's answer and does not listen itself.
    SingleInstance second(name());
    EXPECT_EQ(second.start(), SingleInstance::Role::Second);
    EXPECT_TRUE(second.answered());
    EXPECT_FALSE(second.listening());
    // The signal is counted on the worker thread, so this thread polls the counter with a 5-second
    // limit instead of processing events.
    const QDeadlineTimer deadline(5000);
    while (first.starts() == 0 && !deadline.hasExpired())
        QThread::msleep(1);
    // Exactly one start and no wake, so a starting second instance is told apart from a wake
    // request.
    EXPECT_EQ(first.starts(), 1);
    EXPECT_EQ(first.wakes(), 0);
}

TEST_F(SingleInstanceTest, WakeUpReachesTheRunningTerminal)
{
    // With no server on the name, sendWake returns false.
    EXPECT_FALSE(SingleInstance::sendWake(name())); // nobody runs yet
    FirstInstanceThread first(name());
    EXPECT_TRUE(SingleInstance::sendWake(name()));
    const QDeadlineTimer deadline(5000);
    while (first.wakes() == 0 && !deadline.hasExpired())
        QThread::msleep(1);
    EXPECT_EQ(first.wakes(), 1);
    EXPECT_EQ(first.starts(), 0);
}

TEST_F(SingleInstanceTest, AStaleSocketOfACrashedTerminalIsTakenOver)
{
    // A socket file that nobody listens on, as a killed terminal leaves it.
    const QByteArray path = QFile::encodeName(name());
    // A raw AF_UNIX socket that is bound and closed without listen leaves a socket file that
    // refuses connections.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(name()));

    SingleInstance first(name());
    // start still comes out First and listening, so a dead socket file is taken over rather than
    // treated as another running terminal.
    EXPECT_EQ(first.start(), SingleInstance::Role::First);
    EXPECT_TRUE(first.listening());

    int starts = 0;
    QObject::connect(&first, &SingleInstance::anotherInstanceStarted, &first, [&] { ++starts; });
    QLocalSocket client;
    client.connectToServer(name());
    ASSERT_TRUE(client.waitForConnected(2000));
    client.write("1\n");
    // first lives on this thread, so its reply is produced while processUntil runs this thread's
    // event loop.
    ASSERT_TRUE(processUntil([&] { return client.canReadLine(); }));
    EXPECT_EQ(client.readLine().trimmed(), QByteArray("2"));
    EXPECT_EQ(starts, 1);
}

TEST_F(SingleInstanceTest, NonsenseOnTheSocketChangesNothing)
{
    SingleInstance first(name());
    ASSERT_EQ(first.start(), SingleInstance::Role::First);
    int emitted = 0;
    QObject::connect(&first, &SingleInstance::anotherInstanceStarted, &first, [&] { ++emitted; });
    QObject::connect(&first, &SingleInstance::wakeRequested, &first, [&] { ++emitted; });
    QLocalSocket client;
    client.connectToServer(name());
    ASSERT_TRUE(client.waitForConnected(2000));
    // An unknown command, a bare number and 200 bytes without a newline. The server must drop the
    // connection, emit neither signal and keep listening.
    client.write("3\n50682\n" + QByteArray(200, 'x'));
    client.flush();
    EXPECT_TRUE(processUntil([&] { return client.state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(emitted, 0);
    EXPECT_TRUE(first.listening());
}

TEST_F(SingleInstanceTest, DefaultNameIsInAPrivateFolderEvenWithoutARuntimeFolder)
{
    // With XDG_RUNTIME_DIR set to the test folder, the default name is the socket file in that
    // folder.
    qputenv("XDG_RUNTIME_DIR", m_dir.path().toLocal8Bit());
    EXPECT_EQ(SingleInstance::defaultServerName(), name());

    // Without a runtime folder the socket still lives where only this user may go.
    QTemporaryDir shared;
    // 0x7777 sets every Qt permission flag, which opens the folder to everybody.
    ASSERT_TRUE(QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777)));
    qunsetenv("XDG_RUNTIME_DIR");
    qputenv("TMPDIR", shared.path().toLocal8Bit());
    // The socket's parent folder is read while TMPDIR still points at the shared folder.
    const QFileInfo folder(QFileInfo(SingleInstance::defaultServerName()).path());
    qunsetenv("TMPDIR");
    // The expected folder is stampwise-<uid> inside TMPDIR, owned by this user with owner-only
    // rights. The User flags are masked out because Qt reports them for the current user alongside
    // the owner flags.
    EXPECT_EQ(folder.filePath(), shared.filePath(QStringLiteral("stampwise-%1").arg(::getuid())));
    EXPECT_EQ(folder.ownerId(), ::getuid());
    EXPECT_EQ(folder.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Each row: what stands at the folder's place before the terminal looks; whether it is used.
TEST(PrivateFolder, UsedOnlyWhenItIsTheUsersAlone)
{
    struct Case {
        const char *what;
        std::function<void(const QString &own, const QString &other)> prepare;
        bool used;
    };
    // folderWith builds a preparer that creates the user's folder with the given rights. other is
    // an owner-only folder that the link case points at.
    const auto folderWith = [](QFileDevice::Permissions permissions) {
        return [permissions](const QString &own, const QString &) {
            QDir().mkpath(own);
            QFile::setPermissions(own, permissions);
        };
    };
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    // A missing folder is created and used. Group or other rights, a symbolic link even to a
    // private folder, and a plain file are all refused.
    const Case cases[] = {
        {"missing: created", [](const QString &, const QString &) {}, true},
        {"the user's own", folderWith(ownerOnly), true},
        {"open to the group", folderWith(ownerOnly | QFileDevice::ReadGroup | QFileDevice::ExeGroup), false},
        {"open to everybody", folderWith(QFileDevice::Permissions(0x7777)), false},
        {"a link to a private folder", [](const QString &own, const QString &other) { QFile::link(other, own); }, false},
        {"a file", [](const QString &own, const QString &) {
             QFile file(own);
             file.open(QIODevice::WriteOnly);
         }, false},
    };
    for (const Case &c : cases) {
        QTemporaryDir temp;
        const QString own = temp.filePath(QStringLiteral("stampwise-%1").arg(::getuid()));
        const QString other = temp.filePath(QStringLiteral("other"));
        QDir().mkpath(other);
        QFile::setPermissions(other, ownerOnly);
        c.prepare(own, other);
        // An empty runtime folder argument leaves temp.path() as the place for the folder.
        const PrivateFolder folder = userRuntimeFolder(QString(), temp.path(), ::getuid());
        EXPECT_EQ(folder.ok(), c.used) << c.what << ": " << folder.error.toStdString();
        EXPECT_EQ(folder.path, c.used ? own : QString()) << c.what;
        // A refusal must name the refused path in its error.
        if (!c.used) {
            EXPECT_TRUE(folder.error.contains(own)) << c.what << ": " << folder.error.toStdString();
        }
    }

    // Another user's folder of that name, and a runtime folder that is not private: the runtime
    // folder is passed over, the other user's folder refused.
    QTemporaryDir temp;
    QTemporaryDir runtime;
    // 0x7755 leaves the runtime folder readable and enterable by group and others, so it is not
    // private.
    QFile::setPermissions(runtime.path(), QFileDevice::Permissions(0x7755));
    // Asked on behalf of a uid that is not the running user's, the function must refuse the folder
    // as another user's.
    const uid_t someoneElse = ::getuid() + 1;
    const PrivateFolder notMine = userRuntimeFolder(runtime.path(), temp.path(), someoneElse);
    EXPECT_FALSE(notMine.ok());
    EXPECT_TRUE(notMine.error.contains(QStringLiteral("another user"))) << notMine.error.toStdString();
    // For the running user, the same non-private runtime folder is passed over and the folder in
    // temp is used.
    EXPECT_EQ(userRuntimeFolder(runtime.path(), temp.path(), ::getuid()).path,
              temp.filePath(QStringLiteral("stampwise-%1").arg(::getuid())));
}

TEST(PrivateFolder, NoFolderMeansNoSocket)
{
    // The temporary folder cannot take a folder: the terminal neither asks nor listens.
    qunsetenv("XDG_RUNTIME_DIR");
    // A TMPDIR that does not exist leaves nowhere to create the folder.
    qputenv("TMPDIR", QByteArray("/nonexistent-stampwise-tmp"));
    EXPECT_TRUE(SingleInstance::defaultServerName().isEmpty());
    // With an empty name, the instance still starts as First but does not listen, and sendWake
    // fails.
    SingleInstance alone{QString()};
    EXPECT_EQ(alone.start(), SingleInstance::Role::First);
    EXPECT_FALSE(alone.listening());
    EXPECT_FALSE(SingleInstance::sendWake(QString()));
    qunsetenv("TMPDIR");
}

// ---------------------------------------------------------------- camera reader processes

TEST(CameraReaderProcesses, OnlyRunningProgramsOfThatNameEnd)
{
    // Links to sleep give real processes under chosen names. The second link's name only begins
    // like the reader's, and that process must survive.
    app();
    QTemporaryDir dir;
    const QString sleepProgram = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sleepProgram.isEmpty());
    const QString reader = dir.filePath(QStringLiteral("lensreader"));
    const QString other = dir.filePath(QStringLiteral("lensreader2"));
    ASSERT_TRUE(QFile::link(sleepProgram, reader));
    ASSERT_TRUE(QFile::link(sleepProgram, other));

    QProcess readerProcess;
    QProcess otherProcess;
    readerProcess.start(reader, {QStringLiteral("60")});
    otherProcess.start(other, {QStringLiteral("60")});
    ASSERT_TRUE(readerProcess.waitForStarted());
    ASSERT_TRUE(otherProcess.waitForStarted());

    // Only the exactly named process is found and ended, and endOwnProcesses returns the count it
    // ended.
    EXPECT_EQ(findOwnProcesses(QString::fromUtf16(kCameraReaderProgram)), QList<qint64>{readerProcess.processId()});
    EXPECT_EQ(endOwnProcesses(QString::fromUtf16(kCameraReaderProgram)), 1);
    EXPECT_TRUE(readerProcess.waitForFinished(5000));
    EXPECT_EQ(otherProcess.state(), QProcess::Running);
    otherProcess.kill();
    otherProcess.waitForFinished();
    // Once the reader has finished, no process of that name is left.
    EXPECT_TRUE(findOwnProcesses(QString::fromUtf16(kCameraReaderProgram)).isEmpty());
}

TEST(CameraReaderProcesses, ProcessesOfOtherUsersAreLeftAlone)
{
    // A /proc of our own making: one reader of another user, one of ours.
    QTemporaryDir proc;
    // Each fake process gets a comm file holding its name and a status file whose Uid line starts
    // with the given uid.
    const auto makeProcess = [&](const char *pid, const char *command, uint uid) {
        QDir(proc.path()).mkpath(QString::fromLatin1(pid));
        QFile comm(proc.filePath(QStringLiteral("%1/comm").arg(QLatin1String(pid))));
        comm.open(QIODevice::WriteOnly);
        comm.write(QByteArray(command) + '\n');
        QFile status(proc.filePath(QStringLiteral("%1/status").arg(QLatin1String(pid))));
        status.open(QIODevice::WriteOnly);
        status.write("Name:\t" + QByteArray(command) + "\nUid:\t" + QByteArray::number(uid) + "\t0\t0\t0\n");
    };
    makeProcess("4001", "lensreader", ::getuid() + 1);
    makeProcess("4002", "lensreader", ::getuid());
    makeProcess("4003", "stampwise", ::getuid());
    makeProcess("self", "lensreader", ::getuid());
    // Only 4002 qualifies: 4001 belongs to another user, 4003 has another name, and self is not a
    // numeric process id.
    EXPECT_EQ(findOwnProcesses(QStringLiteral("lensreader"), proc.path()), QList<qint64>{4002});
}

// ---------------------------------------------------------------- station writes

class StationWritesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path() const { return m_dir.filePath(QStringLiteral("Settings.ini")); }
    // Raw bytes are written, so each test controls the line endings exactly.
    void write(const QByteArray &text) const
    {
        QFile file(path());
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text);
    }
    QByteArray read() const
    {
        QFile file(path());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QTemporaryDir m_dir;
};

TEST_F(StationWritesTest, EachKeyReplacesItsLineOrIsAddedAndOtherLinesStay)
{
    // The file has CRLF lines, a comment and a section. Changed keys keep their place and ending.
    // Missing top-level keys are inserted after the last top-level line, before [Display], and
    // CurrentMonitor goes at the end of [Display].
    write("ProjectCode=220100\r\nTerminalCode=SHOP00001\r\nsound=1\r\n; comment\r\n[Display]\r\nStayOnTop=1\r\n");
    SettingsFile file(path());
    ASSERT_TRUE(writeSound(file, false));
    ASSERT_TRUE(writeTimeout(file, true));
    ASSERT_TRUE(writeKeyboard(file, true, 120, 340));
    ASSERT_TRUE(writeMonitor(file, 1));
    EXPECT_EQ(read(), QByteArray("ProjectCode=220100\r\nTerminalCode=SHOP00001\r\nsound=0\r\n; comment\r\n"
                                 "timeout=1\r\nShowKeyboard=1\r\nkbleft=120\r\nkbtop=340\r\n"
                                 "[Display]\r\nStayOnTop=1\r\nCurrentMonitor=1\r\n"));
    // The second round rewrites the lines added by the first one in place, without duplicating
    // them.
    ASSERT_TRUE(writeKeyboard(file, false, 8, 270));
    ASSERT_TRUE(writeTimeout(file, false));
    EXPECT_EQ(read(), QByteArray("ProjectCode=220100\r\nTerminalCode=SHOP00001\r\nsound=0\r\n; comment\r\n"
                                 "timeout=0\r\nShowKeyboard=0\r\nkbleft=8\r\nkbtop=270\r\n"
                                 "[Display]\r\nStayOnTop=1\r\nCurrentMonitor=1\r\n"));
}

TEST_F(StationWritesTest, AStartupMonitorFollowsTheMonitorButton)
{
    // LF endings are kept, and an existing StartupMonitor is given the same value as
    // CurrentMonitor.
    write("[Display]\nStartupMonitor=0\nCurrentMonitor=0\n");
    SettingsFile file(path());
    ASSERT_TRUE(writeMonitor(file, 1));
    EXPECT_EQ(read(), QByteArray("[Display]\nStartupMonitor=1\nCurrentMonitor=1\n"));
}

TEST_F(StationWritesTest, AMissingFileIsNotCreated)
{
    SettingsFile file(path());
    // Writes to a missing file report success yet create no file.
    EXPECT_TRUE(writeSound(file, true));
    EXPECT_TRUE(writeKeyboard(file, true, 1, 2));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(StationWritesTest, AnUnwritableFileGivesASentence)
{
    // The file reads fine but its folder takes no new file, even for root.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/version"), path()));
    SettingsFile file(path());
    // The failure comes back as ok false with a readable error.
    const WriteResult written = writeSound(file, false);
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.error.contains(QStringLiteral("cannot be written"))) << written.error.toStdString();
}

// ---------------------------------------------------------------- unexpected errors

TEST(ProgramErrorHandlerTest, TracesTheMessageAndReportsClassAndMessage)
{
    std::vector<std::string> traced;
    std::vector<std::pair<std::string, std::string>> reported;
    ProgramErrorHandler handler;
    handler.projectCode = [] { return std::string("220100"); };
    handler.trace = [&](std::string_view text) { traced.emplace_back(text); };
    handler.report = [&](std::string_view project, std::string_view text) { reported.emplace_back(project, text); };

    // The trace receives the bare message. The report receives the project code and a text of the
    // class name, a space and the message.
    handler.handle(std::out_of_range("index 7 outside 0..3"));
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0], "index 7 outside 0..3");
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].first, "220100");
    EXPECT_EQ(reported[0].second, "std::out_of_range index 7 outside 0..3");
}

TEST(ProgramErrorHandlerTest, WithTheCameraReaderInUseItOnlyStopsTheReader)
{
    int stopped = 0;
    int traced = 0;
    ProgramErrorHandler handler;
    // With the camera reader in use, handling only stops the reader: neither trace nor report is
    // called.
    handler.cameraReaderInUse = [] { return true; };
    handler.stopCameraReader = [&] { ++stopped; };
    handler.trace = [&](std::string_view) { ++traced; };
    handler.report = [&](std::string_view, std::string_view) { ++traced; };
    handler.handle(std::runtime_error("camera gone"));
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(traced, 0);
}

TEST(ProgramErrorHandlerTest, AHandlerStepThatThrowsIsContained)
{
    ProgramErrorHandler handler;
    // A trace step that throws must not let the exception leave handle.
    handler.trace = [](std::string_view) { throw std::runtime_error("disk full"); };
    EXPECT_NO_THROW(handler.handle(std::logic_error("x")));
}

} // namespace
} // namespace terminal::mainloop
