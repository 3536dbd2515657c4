// What the reader makes of its command line and its deployment file, and its report of an
// error that escaped every handler, posted to a service on loopback.
#include <ProgramFolder.h>
#include <ReaderApplication.h>
#include <ReaderErrorReport.h>
#include <ReaderOptions.h>

#include "TestSupport.h"

#include <QDir>
#include <QTest>

#include <filesystem>
#include <mutex>

using namespace Qt::StringLiterals;
using protocol::testing::LocalServer;
using protocol::testing::TempDir;

namespace {

std::string deploymentWith(const std::string &readerSection, const std::string &host = "127.0.0.1:9")
{
    return "[Service]\nHost=" + host
           + "\n[Scrambler]\nStart=1846273\nMultiplier=3141592653\nAddend=271828\n"
             "[Barcode]\nCardKey=739150284617302958416029375184\nVoucherKey=3A9F0C27E15B84D6F2A03C9E71B5D4\n"
           + readerSection;
}

// An object whose event handler raises, as a fault in the reader's code would.
class Faulty : public QObject
{
public:
    // Throws only for QEvent::User; every other event goes to QObject::event as usual.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("frame buffer & sink out of step");
        return QObject::event(event);
    }
};

} // namespace

class tst_ReaderSetup : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data();
    void commandLine();
    void errorReportSettings_data();
    void errorReportSettings();
    void escapedErrorIsReportedAndTheProgramGoesOn();
};

void tst_ReaderSetup::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode"); // -1: the reader runs
    QTest::addColumn<QString>("printed");

    // Each row gives the arguments, the expected exit code and a text that must show up in the
    // output or the error.
    QTest::newRow("defaults") << QStringList{} << -1 << QString();
    QTest::newRow("help") << QStringList{u"--help"_s} << 0 << u"--messenger-name <name>"_s;
    QTest::newRow("version") << QStringList{u"--version"_s} << 0 << u"lensreader " STAMPWISE_VERSION "\n"_s;
    // Misuse of the command line exits with 2, while a frames folder that does not exist exits
    // with 3.
    QTest::newRow("unknown option") << QStringList{u"--camera"_s} << 2 << u"Unknown option 'camera'"_s;
    QTest::newRow("value missing") << QStringList{u"--frames"_s} << 2 << u"Missing value after '--frames'"_s;
    QTest::newRow("stray argument") << QStringList{u"strtCam"_s} << 2 << u"unexpected argument: strtCam"_s;
    // An empty name and a name holding a path are both refused with the same text.
    QTest::newRow("empty name") << QStringList{u"--messenger-name="_s} << 2 << u"--messenger-name needs a name"_s;
    QTest::newRow("name with a path") << QStringList{u"--messenger-name"_s, u"../Scanner"_s} << 2
                                      << u"--messenger-name needs a name"_s;
    QTest::newRow("no such frames") << QStringList{u"--frames"_s, u"/nonexistent/frames"_s} << 3
                                    << u"/nonexistent/frames does not exist"_s;
}

void tst_ReaderSetup::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, printed);

    // The program name is put in front, where argv[0] would be.
    const reader::ReaderOptions options = reader::parseReaderOptions(QStringList{u"lensreader"_s} + arguments);
    // exitCode is empty when the reader is to run, and value_or(-1) turns that into the -1 of the
    // "defaults" row.
    QCOMPARE(options.exitCode.value_or(-1), exitCode);
    // The text is searched in output and error together, because it may be in either.
    QVERIFY2((options.output + options.error).contains(printed), qPrintable(options.output + options.error));
    if (exitCode == 0)
        QVERIFY(options.error.isEmpty());
    // Only the "defaults" row goes on, to check the default name and that given options are taken
    // over.
    if (exitCode != -1)
        return;
    QCOMPARE(options.messengerName, u"Scanner"_s);
    QVERIFY(options.frames.isEmpty());
    // The system temp folder exists, so --frames accepts it.
    const QString folder = QDir::tempPath();
    const auto chosen =
        reader::parseReaderOptions({u"lensreader"_s, u"--frames"_s, folder, u"--messenger-name"_s, u"Scanner-7"_s});
    QVERIFY(!chosen.exitCode);
    QCOMPARE(chosen.frames, folder);
    QCOMPARE(chosen.messengerName, u"Scanner-7"_s);
}

// Each row gives the Reader section text, whether reporting is on, the host it uses and a text the
// note must contain.
void tst_ReaderSetup::errorReportSettings_data()
{
    QTest::addColumn<QString>("readerSection");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("note");

    QTest::newRow("no code: off") << QString() << false << QString() << QString();
    // Without its own ErrorReportHost the reader reports to the host from the Service section.
    QTest::newRow("code") << u"[Reader]\nErrorReportCode=ABCDEFGHIJKLMNO\n"_s << true << u"127.0.0.1:9"_s << QString();
    QTest::newRow("own host") << u"[Reader]\nErrorReportCode=abcdefghijklmno\nErrorReportHost=https://log.example\n"_s
                              << true << u"https://log.example"_s << QString();
    // The code must be exactly 15 letters; fourteen letters, or digits among them, turn reporting
    // off and leave a note.
    QTest::newRow("too short") << u"[Reader]\nErrorReportCode=ABCDEFGHIJKLMN\n"_s << false << QString()
                               << u"must be 15 letters"_s;
    QTest::newRow("not letters") << u"[Reader]\nErrorReportCode=ABCDEFGHIJKLM12\n"_s << false << QString()
                                 << u"must be 15 letters"_s;
}

void tst_ReaderSetup::errorReportSettings()
{
    QFETCH(QString, readerSection);
    QFETCH(bool, enabled);
    QFETCH(QString, host);
    QFETCH(QString, note);

    TempDir dir;
    const terminal::ProgramFolder folder(QString::fromStdString(dir.path().string()));
    protocol::testing::writeDeploymentFile(folder.deploymentFile().toStdString(),
                                           deploymentWith(readerSection.toStdString()));
    const reader::ReaderReportSetup setup = reader::loadReaderErrorReport(folder);
    QCOMPARE(setup.config.enabled, enabled);
    // An empty note column matches any note, as every string contains the empty string.
    QVERIFY2(setup.note.contains(note), qPrintable(setup.note));
    // The program folder is filled in whether or not reporting is on.
    QCOMPARE(setup.config.programFolder, dir.path().string());
    if (enabled) {
        QCOMPARE(setup.config.product, std::string("lensreader"));
        QCOMPARE(QString::fromStdString(setup.config.serviceHost), host);
        QCOMPARE(setup.config.apiKey.size(), 15u);
    } else {
        QVERIFY(setup.config.apiKey.empty());
    }

    // A file others may read is not trusted with the code; a missing one is no fault.
    std::filesystem::permissions(folder.deploymentFile().toStdString(), std::filesystem::perms::group_read,
                                 std::filesystem::perm_options::add);
    // Adding group read to the same file is enough to turn reporting off, with a note that asks
    // for chmod 600.
    const reader::ReaderReportSetup open = reader::loadReaderErrorReport(folder);
    QVERIFY(!open.config.enabled);
    QVERIFY2(open.note.contains(u"chmod 600"_s), qPrintable(open.note));
    std::filesystem::remove(folder.deploymentFile().toStdString());
    const reader::ReaderReportSetup missing = reader::loadReaderErrorReport(folder);
    QVERIFY(!missing.config.enabled);
    QVERIFY(missing.note.isEmpty());
}

void tst_ReaderSetup::escapedErrorIsReportedAndTheProgramGoesOn()
{
    // The server answers on a thread of its own, so the list of requests is guarded by a mutex.
    std::mutex mutex;
    std::vector<httplib::Request> received;
    LocalServer service;
    // The route the report is posted to; each request is kept and answered with "ok".
    service.server().Get("/push/ErrorLogServer.dll/posterror", [&](const httplib::Request &request, httplib::Response &reply) {
        const std::lock_guard lock(mutex);
        received.push_back(request);
        reply.set_content("ok", "text/plain");
    });
    service.start();

    TempDir dir;
    const terminal::ProgramFolder folder(QString::fromStdString(dir.path().string()));
    protocol::testing::writeDeploymentFile(folder.deploymentFile().toStdString(),
                                           deploymentWith("[Reader]\nErrorReportCode=ABCDEFGHIJKLMNO\n", service.host()));
    // main below makes a ReaderApplication, so the instance can be cast to it.
    auto *app = static_cast<reader::ReaderApplication *>(QCoreApplication::instance());
    // Reporting is on for this test only and is turned off again right after the event.
    app->setErrorReport(reader::loadReaderErrorReport(folder).config);

    Faulty faulty;
    QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
    // Delivering the event makes Faulty throw; the application reports the error and returns, and
    // the test carries on to the checks.
    QCoreApplication::sendPostedEvents(&faulty);
    app->setErrorReport({});

    // Nothing waits for the server, so the report has already arrived by the time sendPostedEvents
    // returns.
    const std::lock_guard lock(mutex);
    QCOMPARE(received.size(), 1u);
    QCOMPARE(received.front().get_param_value("error"), std::string("frame buffer & sink out of step"));
    QCOMPARE(received.front().get_param_value("project"), std::string("0"));
    QCOMPARE(received.front().get_param_value("product"), std::string("lensreader"));
    QCOMPARE(received.front().get_param_value("code"), std::string("ABCDEFGHIJKLMNO"));
}

// Its own main lets the tests run inside a ReaderApplication, whose error handling the last test
// needs.
int main(int argc, char *argv[])
{
    reader::ReaderApplication app(argc, argv);
    tst_ReaderSetup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ReaderSetup.moc"
