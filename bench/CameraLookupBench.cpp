// A frame holding a card's QR code until the customer view shows the card: the demo shop's main
// window in camera mode against a seeded service on loopback, and the camera reader's own frame
// loop and decoder in this process, talking to the terminal over the real messenger socket. Each
// iteration hands the loop one frame of the other demo card (two cards take turns, so each
// frame is a new lookup) and waits for the looked-up card. The terminal's two-second lookup
// pause between iterations is not timed.
#include <CameraReaderControl.h>
#include <CodeFrames.h>
#include <Commands.h>
#include <FrameLoop.h>
#include <ReaderLauncher.h>
#include <RunningCentral.h>
#include <SettingsTestSupport.h>
#include <ShopTerminal.h>
#include <TDTMessager.h>
#include <TScanManager.h>
#include <TestSupport.h>
#include <frame/MainWindow.h>

#include "EventLoopWait.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <unistd.h>

namespace {

using bench::waitFor;


// The reader's side in this process: the messenger answering the terminal's commands, and the
// frame loop whose reads go to the terminal. Its clock is moved past each pause by the bench.
struct InProcessReader {
    explicit InProcessReader(const QString &name)
        : loop([this](const QImage &frame) { return scanner.Scan(frame); }, [this] { return now; })
    {
        messager.listen(name);
        QObject::connect(&messager, &messenger::TDTMessager::OnRecString,
                         [this](messenger::TDTMessager::Sender, int, const QString &text) {
                             const auto step = messenger::readerStepFor(text.toStdString());
                             if (!step.reply.empty())
                                 messager.reply(QString::fromLatin1(step.reply.data(), qsizetype(step.reply.size())));
                         });
        QObject::connect(&loop, &reader::FrameLoop::codeRead, [this](const QString &text) { messager.reply(text); });
    }
    messenger::TDTMessager messager;
    reader::TScanManager scanner;
    qint64 now = 0;
    reader::FrameLoop loop;
};

class InProcessLauncher : public messenger::ReaderLauncher {
public:
    explicit InProcessLauncher(std::unique_ptr<InProcessReader> &reader, QString name)
        : m_reader(reader), m_name(std::move(name)) {}
    pid_t launch() override
    {
        if (!m_reader)
            m_reader = std::make_unique<InProcessReader>(m_name);
        return getpid();
    }
    void end(pid_t) override { m_reader.reset(); }

private:
    std::unique_ptr<InProcessReader> &m_reader;
    QString m_name;
};

void BM_CameraFrameToCustomerView(benchmark::State &state)
{
    central::testing::RunningCentral central;
    terminal::testing::ProgramFolderFixture folder;
    // The demo shop prints receipts: to a PDF file here.
    folder.writeSettings("ProjectCode=220100\r\nTerminalCode=SHOP00001\r\nprinter=" + folder.root().toStdString()
                         + "/receipt.pdf\r\n[Input]\r\nCamScanner=1\r\n");
    protocol::testing::writeDeploymentFile(terminal::ProgramFolder(folder.root()).deploymentFile().toStdString(),
                                           central.deploymentText());
    const QString name = QStringLiteral("Scanner-bench-%1").arg(getpid());
    std::unique_ptr<InProcessReader> reader;
    auto window = terminal::testing::startShopTerminal(
        folder.root(), std::make_shared<terminal::mainloop::ManualClock>(QDateTime::currentDateTime()), {},
        [&](terminal::MainWindowEnvironment &env) {
            env.cameraReaderName = name;
            env.readerLauncher = [&reader, name] { return std::make_unique<InProcessLauncher>(reader, name); };
        });
    const struct {
        QImage frame;
        long long card;
    } cards[] = {
        {reader::frames::codeFrame({QStringLiteral("2201000001")}), 100001},
        {reader::frames::codeFrame({QStringLiteral("2201000006")}), 100006},
    };
    const auto shown = [&](long long card) {
        return window->cardLookup() && window->cardLookup()->card().CardNumber == card;
    };
    if (!waitFor([&] { return reader && reader->messager.lastSender() != 0; })) {
        state.SkipWithError("the reader was not started");
    } else {
        int turn = 0;
        for (auto _ : state) {
            state.PauseTiming();
            const auto &card = cards[turn++ % 2];
            reader->now += reader::FrameLoop::kPauseMs + 1; // past the reader's pause
            if (!waitFor([&] { return !window->cameraReader()->lookupPaused(); })) {
                state.SkipWithError("the lookup pause did not end");
                break;
            }
            state.ResumeTiming();
            reader->loop.takeFrame(card.frame);
            if (!waitFor([&] { return shown(card.card); })) {
                state.SkipWithError("the card was not looked up");
                break;
            }
        }
    }
    window.reset();
    framework::setMainWindow(nullptr);
}
BENCHMARK(BM_CameraFrameToCustomerView)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CUPS_SERVER", "/nonexistent/stampwise-bench/cupsd.sock");
    qputenv("STAMPWISE_RECEIPT_PDF", "1");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
