/*
 * Renders test camera frames that each show one barcode or matrix code. codeFrame asks ZXing's
 * MultiFormatWriter to encode the recipe's text as a BitMatrix. cardOf scales that matrix into a
 * black-on-white card with a quiet zone. The card is then drawn centred and rotated onto the grey
 * gradient from emptyFrame. When a blur radius is set, boxBlur then runs three times over the
 * whole frame. A failure returns a null image and writes the reason into the optional error
 * string.
 */
#include "CodeFrames.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <vector>

namespace reader::frames {
namespace {

// Quiet zones in modules on each side of the code: ten for linear codes, four for matrix codes.
constexpr int kLinearQuietModules = 10;
constexpr int kMatrixQuietModules = 4;
constexpr int kLinearBarModules = 40; // bar height in narrow-bar widths

// The code's modules as black and white pixels on a white card with its quiet zone.
QImage cardOf(const ZXing::BitMatrix &matrix, bool twoDimensional, int module)
{
    // Worked example for a 21 by 21 QR matrix at 3 px per module: the quiet zone is 12 px, the
    // code is 63 px and the card is 87 by 87 px.
    const int quiet = (twoDimensional ? kMatrixQuietModules : kLinearQuietModules) * module;
    const int codeWidth = matrix.width() * module;
    // A linear code's own matrix height is ignored; its bars are 40 modules tall, so 3 px per
    // module gives 120 px bars.
    const int codeHeight = twoDimensional ? matrix.height() * module : kLinearBarModules * module;
    QImage card(codeWidth + 2 * quiet, codeHeight + 2 * quiet, QImage::Format_RGB32);
    card.fill(Qt::white);
    QPainter painter(&card);
    for (int x = 0; x < matrix.width(); ++x) {
        if (twoDimensional) {
            for (int y = 0; y < matrix.height(); ++y)
                if (matrix.get(x, y))
                    painter.fillRect(quiet + x * module, quiet + y * module, module, module, Qt::black);
        } else if (matrix.get(x, matrix.height() / 2)) {
            painter.fillRect(quiet + x * module, quiet, module, codeHeight, Qt::black);
        }
    }
    return card;
}

// One pass of a horizontal and a vertical box blur; three passes come close to a Gaussian.
void boxBlur(QImage &image, int radius)
{
    const int w = image.width();
    const int h = image.height();
    std::vector<QRgb> line;
    // Averages each pixel with its neighbours within `radius`, clamped at the ends, so fewer
    // pixels count near an edge: radius 2 at i = 0 averages pixels 0 to 2, so n = 3. Results go
    // into the shared `line` buffer because averaging in place would read pixels that are already
    // blurred.
    const auto blurLine = [radius, &line](auto pixelAt, int length) {
        line.assign(static_cast<std::size_t>(length), 0);
        for (int i = 0; i < length; ++i) {
            int r = 0, g = 0, b = 0, n = 0;
            for (int k = std::max(0, i - radius); k <= std::min(length - 1, i + radius); ++k, ++n) {
                const QRgb p = pixelAt(k);
                r += qRed(p);
                g += qGreen(p);
                b += qBlue(p);
            }
            // qRgb gives full alpha, which is what Format_RGB32 expects.
            line[static_cast<std::size_t>(i)] = qRgb(r / n, g / n, b / n);
        }
    };
    // Horizontal pass: each row is blurred into `line`, then copied back over the row.
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        blurLine([row](int x) { return row[x]; }, w);
        std::copy(line.begin(), line.end(), row);
    }
    // Vertical pass: a column is read whole before any of its pixels is written back.
    for (int x = 0; x < w; ++x) {
        blurLine([&image, x](int y) { return reinterpret_cast<const QRgb *>(image.constScanLine(y))[x]; }, h);
        for (int y = 0; y < h; ++y)
            reinterpret_cast<QRgb *>(image.scanLine(y))[x] = line[static_cast<std::size_t>(y)];
    }
}

} // namespace

QImage emptyFrame(QSize size)
{
    // The gradient fill covers every pixel, so the image's uninitialised data never shows.
    QImage frame(size, QImage::Format_RGB32);
    QPainter painter(&frame);
    // Diagonal shade, lighter grey at the top left and darker at the bottom right.
    QLinearGradient shade(0, 0, size.width(), size.height());
    shade.setColorAt(0, QColor(150, 150, 150));
    shade.setColorAt(1, QColor(90, 90, 90));
    painter.fillRect(frame.rect(), shade);
    return frame;
}

QImage codeFrame(const CodeFrame &recipe, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return QImage();
    };
    // An unknown format name gives BarcodeFormat::None, which fails here before any encoding is
    // tried.
    const ZXing::BarcodeFormat format = ZXing::BarcodeFormatFromString(recipe.format.toStdString());
    if (format == ZXing::BarcodeFormat::None)
        return fail(QStringLiteral("unknown format %1").arg(recipe.format));
    ZXing::BitMatrix matrix;
    try {
        // Margin 0 leaves the quiet zone to cardOf, so it is not added twice.
        matrix = ZXing::MultiFormatWriter(format).setMargin(0).encode(recipe.text.toStdString(), 0, 0);
    } catch (const std::exception &e) {
        // The writer throws when the format cannot carry the text, for example when the text is
        // too long or has characters the format does not allow. The exception's message is passed
        // on in the error string.
        return fail(QStringLiteral("%1 cannot hold \"%2\": %3").arg(recipe.format, recipe.text, QString::fromUtf8(e.what())));
    }
    // MatrixCodes is a set of format flags; any overlap with this format marks it as
    // two-dimensional.
    const bool twoDimensional =
        (static_cast<unsigned>(format) & static_cast<unsigned>(ZXing::BarcodeFormat::MatrixCodes)) != 0;
    // The module size is raised to at least 1, so a zero or unparsable value still gives a
    // drawable card.
    const QImage card = cardOf(matrix, twoDimensional, std::max(1, recipe.module));

    QImage frame = emptyFrame(recipe.frameSize);
    {
        // The painter lives in its own block so it has finished with the frame before boxBlur
        // changes its pixels.
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Moving the origin to the centre before rotating turns the card about the frame's centre.
        // Qt's y axis points down, so a positive angle turns the card clockwise.
        painter.translate(frame.width() / 2.0, frame.height() / 2.0);
        painter.rotate(recipe.tiltDegrees);
        // The card is placed with its centre on the origin; any part outside the frame is cut off,
        // and smooth transforms soften the tilted edges.
        painter.drawImage(QPointF(-card.width() / 2.0, -card.height() / 2.0), card);
    }
    // Three passes approximate a Gaussian blur; a radius of 0 or less skips blurring.
    for (int pass = 0; recipe.blurRadius > 0 && pass < 3; ++pass)
        boxBlur(frame, recipe.blurRadius);
    return frame;
}

} // namespace reader::frames
