#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace terminal {

// The edition's pictures, drawn rather than shipped: the window glyph and the brand image of
// the footer.
QPixmap windowGlyph();
QPixmap brandPicture(const QString &text);

// Button pictures drawn in the given colour, for symbols the fonts of a till may lack.
enum class DrawnIcon { Clock, SoundOn, SoundOff, Picture };
QIcon drawnIcon(DrawnIcon kind, const QColor &colour);

} // namespace terminal
