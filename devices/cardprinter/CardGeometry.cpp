/*
 * Converts label placement on the card preview between alignment with margin and pixel position,
 * and from preview pixels to printer coordinates.
 */
#include "CardGeometry.h"

#include <algorithm>

namespace devices {
namespace {

// Drag bounds for the label's top-left in preview pixels.
constexpr int kDragTop = 10;
constexpr int kDragBottom = 225;
constexpr int kDragLeft = 20;
constexpr int kDragRight = 327;

} // namespace

int alignedLeft(CardAlign align, int labelWidth, int margin)
{
    switch (align) {
    case CardAlign::Left:
        return margin + kCardEdgeOffset;
    case CardAlign::Right:
        return kCardRight - labelWidth - margin;
    case CardAlign::Center:
        break;
    }
    // Center ignores the margin: width 100 gives (337 - 100) / 2 = 118.
    return (kCardRight - labelWidth) / 2;
}

QPoint clampDrag(QPoint wanted, QSize label)
{
    // max before min: a label wider than the card keeps to the left edge.
    const int left = std::max(kDragLeft, std::min(wanted.x(), kDragRight - label.width()));
    const int top = std::max(kDragTop, std::min(wanted.y(), kDragBottom - label.height()));
    return {left, top};
}

DropAlignment alignmentAfterDrop(int left, int labelWidth)
{
    // Left 100, width 80: middle 140 < 179 gives Left with margin 90; left 200, width 80 gives
    // Right with margin 337 - 200 - 80 = 57.
    if (left + labelWidth / 2 < kCardMiddle)
        return {CardAlign::Left, left - kCardEdgeOffset};
    return {CardAlign::Right, kCardRight - left - labelWidth};
}

QPoint printPosition(QPoint labelTopLeft)
{
    // The label at (20, 10) prints at (55, 10).
    return {3 * labelTopLeft.x() - 5, 3 * labelTopLeft.y() - 20};
}

} // namespace devices
