// A chip card inserted until the customer view shows it: the demo chip shop's main window
// against a seeded service on loopback, its reader through a pcscd of its own (the test rig's
// chip_rig.sh, own socket and reader.conf) and the card emulator behind the virtual reader.
// Each iteration puts the card in and waits for the looked-up card; taking it out again is not
// timed. Needs root and pcscd, as the rig does.
#include <ChipCardReader.h>
#include <ChipMemory.h>
#include <RunningCentral.h>
#include <SettingsTestSupport.h>
#include <ShopTerminal.h>
#include <TestSupport.h>
#include <frame/MainWindow.h>

#include "EventLoopWait.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace {

using bench::waitFor;

constexpr char kRigPort[] = "35993";

void BM_ChipCardToCustomerView(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString rig = dir.filePath(QStringLiteral("rig"));
    const QString script = QStringLiteral(STAMPWISE_CHIP_RIG);
    if (QProcess::execute(script, {QStringLiteral("start"), rig, QString::fromLatin1(kRigPort)}) != 0) {
        state.SkipWithError("the chip rig (pcscd) could not start");
        return;
    }
    qputenv("PCSCLITE_CSOCK_NAME", (rig + QStringLiteral("/pcscd.comm")).toLocal8Bit());

    central::testing::RunningCentral central;
    terminal::testing::ProgramFolderFixture folder;
    folder.writeSettings("ProjectCode=220300\r\nTerminalCode=SHOP00003\r\nReaderNum=0\r\n");
    protocol::testing::writeDeploymentFile(terminal::ProgramFolder(folder.root()).deploymentFile().toStdString(),
                                           central.deploymentText() + "[ChipSecurity]\nDefault=A1B2C3\n");
    auto window = terminal::testing::startShopTerminal(
        folder.root(), std::make_shared<terminal::mainloop::ManualClock>(QDateTime::currentDateTime()));

    // A member card valid until 2099: reading it writes nothing.
    devices::ChipBytes image(256, 0xFF);
    const devices::ChipBytes block = *devices::bytesFromHex("00ED3300010002580001F42203000002580064" "1F0C63");
    std::copy(block.begin(), block.end(), image.begin() + 39);
    const QString imageFile = dir.filePath(QStringLiteral("card.hex"));
    std::ofstream(imageFile.toStdString()) << devices::hexFromBytes(image);
    const QString control = dir.filePath(QStringLiteral("control"));
    ::mkfifo(control.toLocal8Bit().constData(), 0600);
    QProcess emulator;
    emulator.start(QStringLiteral(STAMPWISE_CHIP_EMULATOR),
                   {QStringLiteral("--port"), QString::fromLatin1(kRigPort), QStringLiteral("--image"), imageFile,
                    QStringLiteral("--code"), QStringLiteral("A1B2C3"), QStringLiteral("--control"), control});
    const auto send = [&control](const char *line) { std::ofstream(control.toStdString()) << line << '\n'; };
    devices::ChipCardReader *reader = window->chipReader();
    const auto shown = [&] { return window->cardLookup() && window->cardLookup()->card().CardNumber == 330001; };

    if (!waitFor(shown)) {
        state.SkipWithError("the card was not read");
    } else {
        for (auto _ : state) {
            state.PauseTiming();
            send("out");
            if (!waitFor([&] { return !reader->chipPresent(); })) {
                state.SkipWithError("the card was not seen leaving");
                break;
            }
            state.ResumeTiming();
            send("in");
            if (!waitFor([&] { return reader->chipPresent() && shown(); })) {
                state.SkipWithError("the card was not read");
                break;
            }
        }
    }
    send("quit");
    emulator.waitForFinished(5000);
    window.reset();
    framework::setMainWindow(nullptr);
    QProcess::execute(script, {QStringLiteral("stop"), rig});
}
BENCHMARK(BM_ChipCardToCustomerView)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("CUPS_SERVER", "/nonexistent/stampwise-bench/cupsd.sock");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
