// The camera reader's costs per 640x480 frame: the grey conversion, decoding with and without a
// code, and how many frames a second the frame loop decodes (each read followed by the next frame
// at once: the test clock jumps over the pause).
#include <CodeFrames.h>
#include <FrameLoop.h>
#include <TScanManager.h>

#include <ZXing/ReadBarcode.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <benchmark/benchmark.h>

namespace {

QImage cardFrame(const char *format = "QRCode", const char *text = "6001234567890")
{
    return reader::frames::codeFrame({QString::fromLatin1(text), QString::fromLatin1(format), 3});
}

void BM_LuminanceLoop(benchmark::State &state)
{
    const QImage frame = cardFrame();
    for (auto _ : state)
        benchmark::DoNotOptimize(reader::luminanceOf(frame));
}
BENCHMARK(BM_LuminanceLoop)->Unit(benchmark::kMillisecond);

// The decoder converting the 32-bit frame itself, for comparison with the loop above.
void BM_DecoderOwnGreyConversion(benchmark::State &state)
{
    const QImage frame = cardFrame();
    const ZXing::ImageView view(frame.constBits(), frame.width(), frame.height(), ZXing::ImageFormat::BGRX,
                                static_cast<int>(frame.bytesPerLine()));
    const auto hints = ZXing::DecodeHints()
                           .setFormats(ZXing::BarcodeFormat::QRCode)
                           .setTryHarder(false)
                           .setTryRotate(false)
                           .setTryDownscale(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(ZXing::ReadBarcode(view, hints));
}
BENCHMARK(BM_DecoderOwnGreyConversion)->Unit(benchmark::kMillisecond);

void BM_ScanFrameWithQrCode(benchmark::State &state)
{
    const QImage frame = cardFrame();
    const reader::TScanManager scanner;
    for (auto _ : state)
        benchmark::DoNotOptimize(scanner.Scan(frame));
}
BENCHMARK(BM_ScanFrameWithQrCode)->Unit(benchmark::kMillisecond);

void BM_ScanFrameWithCode128(benchmark::State &state)
{
    const QImage frame = cardFrame("Code128", "CARD-00042");
    const reader::TScanManager scanner;
    for (auto _ : state)
        benchmark::DoNotOptimize(scanner.Scan(frame));
}
BENCHMARK(BM_ScanFrameWithCode128)->Unit(benchmark::kMillisecond);

void BM_ScanFrameWithoutCode(benchmark::State &state)
{
    const QImage frame = reader::frames::emptyFrame();
    const reader::TScanManager scanner;
    for (auto _ : state)
        benchmark::DoNotOptimize(scanner.Scan(frame));
}
BENCHMARK(BM_ScanFrameWithoutCode)->Unit(benchmark::kMillisecond);

// Frames decoded per second through the loop: a frame goes in as soon as the last decode is back.
void BM_FrameLoopDecodesPerSecond(benchmark::State &state)
{
    const QImage frame = state.range(0) ? cardFrame() : reader::frames::emptyFrame();
    qint64 now = 0;
    QThreadPool pool;
    const reader::TScanManager scanner;
    reader::FrameLoop loop([&scanner](const QImage &image) { return scanner.Scan(image); }, [&now] { return now; },
                           &pool);
    std::int64_t reads = 0;
    QObject::connect(&loop, &reader::FrameLoop::codeRead, &loop, [&reads](const QString &) { ++reads; });
    for (auto _ : state) {
        now += reader::FrameLoop::kPauseMs;
        loop.takeFrame(frame);
        while (loop.scanInProgress())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["reads"] = static_cast<double>(reads);
}
BENCHMARK(BM_FrameLoopDecodesPerSecond)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
