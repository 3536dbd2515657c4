/*
 * Decodes codes from camera frames. Each frame is first turned into a tightly packed 8-bit
 * luminance buffer by luminanceOf. That buffer is wrapped in a ZXing view and read with one fixed
 * set of hints. The hints are built once and shared by all scans. A valid result becomes a
 * ScanResult with the text and the format's name. A null picture, no code, or any exception gives
 * nothing.
 */
#include "TScanManager.h"

#include <ZXing/ReadBarcode.h>

namespace reader {
namespace {

const ZXing::DecodeHints &readerHints()
{
    // A function-local static is built once, even when several decode workers call this at the
    // same time.
    static const ZXing::DecodeHints hints = ZXing::DecodeHints()
                                                .setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::Code128
                                                            | ZXing::BarcodeFormat::Code93 | ZXing::BarcodeFormat::ITF)
                                                .setTryHarder(false)
                                                .setTryRotate(false)
                                                .setTryDownscale(false)
                                                .setBinarizer(ZXing::Binarizer::LocalAverage);
    return hints;
}

} // namespace

std::vector<std::uint8_t> luminanceOf(const QImage &image)
{
    // RGB32 and ARGB32 are read as they are, with alpha ignored; every other format is converted
    // first.
    const QImage rgb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                           ? image
                           : image.convertToFormat(QImage::Format_RGB32);
    const int width = rgb.width();
    const int height = rgb.height();
    // The product is taken in size_t, so large frames do not overflow int.
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::uint8_t *out = grey.data();
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // The weights add up to 1024. Adding 512 and shifting by 10 rounds to the nearest
            // value. White gives (1024×255+512)>>10 = 255; pure red 255 gives 78542>>10 = 76.
            const QRgb p = row[x];
            *out++ = static_cast<std::uint8_t>((306u * qRed(p) + 601u * qGreen(p) + 117u * qBlue(p) + 0x200u) >> 10);
        }
    }
    return grey;
}

std::optional<ScanResult> TScanManager::Scan(const QImage &bitmap) const
{
    if (bitmap.isNull())
        return std::nullopt;
    try {
        const std::vector<std::uint8_t> grey = luminanceOf(bitmap);
        // The view only points at grey, which stays alive until ReadBarcode returns.
        const ZXing::ImageView view(grey.data(), bitmap.width(), bitmap.height(), ZXing::ImageFormat::Lum);
        const ZXing::Result result = ZXing::ReadBarcode(view, readerHints());
        if (!result.isValid())
            return std::nullopt;
        // The format name is ZXing's own text for the symbology.
        return ScanResult{QString::fromStdString(result.text()), QString::fromLatin1(ZXing::ToString(result.format()))};
    } catch (...) {
        // A picture the decoder cannot handle holds no code for us.
        return std::nullopt;
    }
}

} // namespace reader
