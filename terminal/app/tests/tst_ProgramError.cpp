// An exception that escapes an event handler is traced, reported to the error-log service and
// survived: the program keeps handling events.
#include "StampwiseApplication.h"

#include <ErrorReport.h>
#include <TestSupport.h>
#include <Trace.h>

#include <QTimer>
#include <QtTest>

#include <mutex>
#include <stdexcept>

namespace {

// Throws from its event handler, the way a faulty screen handler would.
class FaultyHandler : public QObject {
public:
    // Only a User event throws; every other event goes to the base handler, so the object can
    // still serve as the single-shot timer's context below.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::out_of_range("list index out of bounds (7)");
        return QObject::event(event);
    }
};

} // namespace

class ProgramErrorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void exceptionInAnEventHandlerIsTracedReportedAndSurvived();
};

void ProgramErrorTest::exceptionInAnEventHandlerIsTracedReportedAndSurvived()
{
    protocol::testing::TempDir dir;
    protocol::testing::LocalServer server;
    std::mutex mutex;
    std::vector<std::string> bodies;
    // The server calls this handler on its own thread, so each body is stored under the mutex, and
    // the test takes the same lock before reading them.
    server.server().Post("/push/logtoserver.dll", [&](const httplib::Request &request, httplib::Response &response) {
        const std::lock_guard lock(mutex);
        bodies.push_back(request.body);
        response.set_content("ok", "text/plain");
    });
    server.start();

    protocol::configureTrace(dir.file("debug.txt"), true);
    protocol::ErrorReportConfig report;
    report.programFolder = dir.path().string();
    report.serviceHost = server.host();
    report.apiKey = "Ab1+/Ab1+/Ab1+/Ab1+/Ab";
    report.enabled = true;
    protocol::configureErrorReport(report);

    // The cast holds only because main builds a StampwiseApplication, and the handler must be
    // installed before the faulty event is delivered.
    auto *app = static_cast<terminal::StampwiseApplication *>(QCoreApplication::instance());
    terminal::mainloop::ProgramErrorHandler handler;
    // The project code is a callable, so it is read when the report is made; the body check below
    // expects this value.
    handler.projectCode = [] { return std::string("220100"); };
    app->setErrorHandler(handler);

    FaultyHandler faulty;
    // postEvent only queues the event, so the throw happens inside the event loop that QTRY_VERIFY
    // spins.
    QCoreApplication::postEvent(&faulty, new QEvent(QEvent::User));
    bool laterEventRan = false;
    // Queued behind the faulty event, this callback runs only if the loop keeps handling events
    // after the exception.
    QTimer::singleShot(0, &faulty, [&] { laterEventRan = true; });
    QTRY_VERIFY(laterEventRan);

    QVERIFY(protocol::testing::readFile(dir.path() / "debug.txt").find(" list index out of bounds (7)\n")
            != std::string::npos);
    const std::lock_guard lock(mutex);
    QCOMPARE(bodies.size(), std::size_t(1));
    // The reported error puts the exception's type before its message.
    QVERIFY2(bodies[0].find("\"error\": \"std::out_of_range list index out of bounds (7)\"") != std::string::npos,
             bodies[0].c_str());
    QVERIFY(bodies[0].find("\"project\": \"220100\"") != std::string::npos);
    // The local error log holds the same line.
    const auto logs = std::filesystem::directory_iterator(dir.path() / "log");
    // This only checks that the log folder has at least one entry.
    QVERIFY(logs != std::filesystem::directory_iterator());
    // Tracing and reporting are switched off before dir and server are destroyed at the end of the
    // scope.
    protocol::configureTrace({}, false);
    protocol::configureErrorReport({});
}

int main(int argc, char *argv[])
{
    terminal::StampwiseApplication app(argc, argv);
    ProgramErrorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ProgramError.moc"
