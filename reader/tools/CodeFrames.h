#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace reader::frames {

// How to draw a camera frame that shows one code.
struct CodeFrame {
    QString text;
    QString format = QStringLiteral("QRCode"); // the decoder's name: QRCode, Code128, Code93, ITF, EAN13, ...
    int module = 3;                             // pixels per narrow bar or QR module
    double tiltDegrees = 0;                     // the card turned clockwise
    int blurRadius = 0;                         // box blur over the whole frame, in pixels
    QSize frameSize{640, 480};
};

// The code black on a white card (with its quiet zone) in the middle of a grey frame, as a
// 32-bit RGB image. A null image, with `error` set, when the format is unknown or cannot
// hold the text.
QImage codeFrame(const CodeFrame &recipe, QString *error = nullptr);

// A frame of the same grey background without any code.
QImage emptyFrame(QSize size = {640, 480});

} // namespace reader::frames
