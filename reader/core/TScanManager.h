#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace reader {

// A code read from a picture: its text and the name of its symbology ("QRCode", "Code128", ...).
struct ScanResult {
    QString text;
    QString format;
    bool operator==(const ScanResult &) const = default;
};

// Reads QR Code, Code 128, Code 93 and ITF (interleaved 2 of 5) from a picture, as a hand-held
// camera shows them: the whole frame, local-average binarisation, no harder second look, no
// rotated or inverted attempts and no downscaled pass. Any other symbology (EAN-13, ...) is not
// read. Stateless: one manager may be used from several threads.
class TScanManager
{
public:
    // The first code found; nothing when the picture holds none it reads. Never throws.
    std::optional<ScanResult> Scan(const QImage &bitmap) const;
};

// The picture's luminance, one byte a pixel, row after row (no padding), by a plain loop over
// 32-bit pixels (other formats are converted to 32-bit first); the weights are those of the
// decoder's own RGB conversion, which is several times slower.
std::vector<std::uint8_t> luminanceOf(const QImage &image);

} // namespace reader
