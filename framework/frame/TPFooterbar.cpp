/*
 * A fixed-height, horizontally expanding strip that paints itself in a settable colour and holds
 * one TPFooterButtons filling it edge to edge.
 */
#include "TPFooterbar.h"

#include "TPFooterButtons.h"

#include <QHBoxLayout>
#include <QPainter>

namespace framework {

namespace {
constexpr QColor kDefaultColor{214, 219, 233};
}

TPFooterbar::TPFooterbar(QWidget *parent) : QWidget(parent), m_color(kDefaultColor)
{
    setObjectName(QStringLiteral("footerBar"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_buttons = new TPFooterButtons(this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_buttons);
}

void TPFooterbar::setColor(const QColor &color)
{
    // An invalid colour, such as a default-constructed QColor, restores the default fill.
    m_color = color.isValid() ? color : kDefaultColor;
    update();
}

void TPFooterbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}

} // namespace framework
