/*
 * Draws the badge shown beside a message: a coloured disc with a white symbol chosen by picture
 * kind. Message gets an orange "!" and Information a blue "i"; any other value, Question among
 * them, gets a green "?". The disc is inset 2 pixels on each side of the transparent 48-pixel
 * square, so its antialiased edge is not clipped.
 */
#include "DialogPictures.h"

#include <QColor>
#include <QFont>
#include <QPainter>

namespace framework {

QPixmap dialogPicture(DialogPicture picture)
{
    struct Look {
        QColor colour;
        QChar symbol;
    };
    const Look look = picture == DialogPicture::Message       ? Look{QColor(230, 126, 34), QLatin1Char('!')}
                      : picture == DialogPicture::Information ? Look{QColor(41, 98, 255), QLatin1Char('i')}
                                                              : Look{QColor(46, 139, 87), QLatin1Char('?')};
    QPixmap pixmap(kDialogPictureSize, kDialogPictureSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.colour);
    painter.drawEllipse(QRectF(2, 2, kDialogPictureSize - 4, kDialogPictureSize - 4));
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(30);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // The 30-pixel bold glyph is centred on the whole pixmap, which is also the disc's centre.
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QString(look.symbol));
    return pixmap;
}

} // namespace framework
