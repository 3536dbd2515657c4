#pragma once

#include "CardLayout.h"

#include <QPoint>
#include <QRect>

namespace devices {

// The card on the settings window's preview, in screen pixels; print positions derive from it.
inline constexpr QRect kCardOutline{QPoint(10, 10), QPoint(337, 225)};
inline constexpr int kCardCorner = 30;
inline constexpr int kCardRight = 337;
inline constexpr int kCardMiddle = 179;   // left or right of it decides the alignment after a drag
inline constexpr int kCardEdgeOffset = 10; // the outline's own distance from the preview's edge

// The label's left for an alignment: Left margin + 10, Center (337 - width) / 2, Right
// 337 - width - margin.
int alignedLeft(CardAlign align, int labelWidth, int margin);

// Where a dragged label may go: top 10 to 225 - height, left 20 to 327 - width.
QPoint clampDrag(QPoint wanted, QSize label);

// The alignment a drag leaves: Left with margin left - 10 when the label's middle is left of
// 179, else Right with margin 337 - left - width.
struct DropAlignment {
    CardAlign align;
    int margin;
    bool operator==(const DropAlignment &) const = default;
};
DropAlignment alignmentAfterDrop(int left, int labelWidth);

// A label's place on the printed card: (3 * left - 5, 3 * top - 20) in printer units of 300 dots
// per inch.
inline constexpr int kCardPrintDpi = 300;
QPoint printPosition(QPoint labelTopLeft);

} // namespace devices
