/*
 * Draws the edition's pictures at run time with QPainter on transparent pixmaps instead of loading
 * image files. The window glyph is a 32-pixel white rounded square with a bold navy letter. The
 * brand picture is sized to its text. Each button icon is drawn on 64 pixels with one round
 * 5-pixel pen in the caller's colour.
 */
#include "Branding.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygonF>

namespace terminal {

namespace {
constexpr QColor kNavy{0, 0, 128};
} // namespace

QPixmap windowGlyph()
{
    QPixmap glyph(32, 32);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    // A 2-pixel margin on each side, corners of radius 6.
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    QFont font = painter.font();
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(kNavy);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("S"));
    return glyph;
}

QPixmap brandPicture(const QString &text)
{
    QFont font;
    font.setPixelSize(20);
    font.setBold(true);
    const QFontMetrics metrics(font);
    // The size follows the text: the advance plus 16 and the height plus 8, so a text 100 wide and
    // 24 high gives 116 by 32, leaving 8 pixels at each side and 4 above and below the centred
    // text.
    QPixmap picture(metrics.horizontalAdvance(text) + 16, metrics.height() + 8);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(kNavy);
    painter.drawText(picture.rect(), Qt::AlignCenter, text);
    return picture;
}

QIcon drawnIcon(DrawnIcon kind, const QColor &colour)
{
    constexpr int kSize = 64;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every shape below uses this pen. Round caps and joins keep line ends smooth at this width.
    QPen pen(colour, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    switch (kind) {
    case DrawnIcon::Clock:
        painter.drawEllipse(QRectF(8, 8, 48, 48));
        painter.drawLine(QPointF(32, 32), QPointF(32, 16));
        painter.drawLine(QPointF(32, 32), QPointF(44, 38));
        break;
    case DrawnIcon::SoundOn:
    case DrawnIcon::SoundOff: {
        // The speaker body is filled in the pen's colour. The brush is cleared afterwards so the
        // arcs and lines that follow are not filled.
        painter.setBrush(colour);
        const QPointF speaker[] = {{8, 24}, {20, 24}, {34, 10}, {34, 54}, {20, 40}, {8, 40}};
        painter.drawPolygon(speaker, 6);
        painter.setBrush(Qt::NoBrush);
        if (kind == DrawnIcon::SoundOn) {
            // Qt counts arc angles in sixteenths of a degree: starting at -60° and spanning 120°
            // draws the part facing right, two widening sound waves.
            painter.drawArc(QRectF(30, 20, 16, 24), -60 * 16, 120 * 16);
            painter.drawArc(QRectF(28, 10, 28, 44), -60 * 16, 120 * 16);
        } else {
            // Sound off puts a cross to the right of the speaker in place of the waves.
            painter.drawLine(QPointF(42, 22), QPointF(58, 42));
            painter.drawLine(QPointF(58, 22), QPointF(42, 42));
        }
        break;
    }
    case DrawnIcon::Picture:
        painter.drawRect(QRectF(6, 12, 52, 40));
        // A framed picture: a mountain line along the bottom and a small sun at the top right.
        painter.drawPolyline(QPolygonF({{10, 48}, {26, 30}, {36, 40}, {44, 32}, {54, 44}}));
        painter.drawEllipse(QRectF(40, 18, 8, 8));
        break;
    }
    return QIcon(pixmap);
}

} // namespace terminal
