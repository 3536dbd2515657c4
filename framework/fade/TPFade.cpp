/*
 * Animates a fade between a start colour or start picture and a target picture. fadeIn and fadeOut
 * set a direction and a starting step and run a repeating timer. On each timeout advance moves the
 * step by one and repaints. At either end it stops and emits finished, or it turns back once for
 * auto-reverse. paintEvent draws the start look, then the target centred at opacity step /
 * blendRate.
 */
#include "TPFade.h"

#include <QPainter>

#include <algorithm>

namespace framework {

TPFade::TPFade(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fade"));
    m_timer.setInterval(kDefaultDelay);
    connect(&m_timer, &QTimer::timeout, this, &TPFade::advance);
}

void TPFade::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    updateGeometry();
    update();
}

void TPFade::setStartColor(const QColor &color)
{
    m_startColor = color;
    m_startPicture = QPixmap();
    update();
}

void TPFade::setStartPicture(const QPixmap &picture)
{
    m_startPicture = picture;
    update();
}

bool TPFade::setBlendRate(int rate)
{
    if (rate < 1 || rate > kMaxBlendRate) {
        m_error = QStringLiteral("BlendRate must be between 0 and 256");
        return false;
    }
    m_error.clear();
    m_blendRate = rate;
    // A fade in progress keeps its step within the new rate.
    m_step = std::min(m_step, m_blendRate);
    return true;
}

void TPFade::setDelay(int milliseconds)
{
    // Negative delays become 0.
    m_timer.setInterval(std::max(0, milliseconds));
}

double TPFade::level() const
{
    return double(m_step) / m_blendRate;
}

void TPFade::fadeIn()
{
    m_reversing = false;
    start(+1);
}

void TPFade::fadeOut()
{
    m_reversing = false;
    start(-1);
}

void TPFade::stop()
{
    m_timer.stop();
}

void TPFade::start(int direction)
{
    m_direction = direction;
    // fadeIn always starts from the start look at step 0, and fadeOut from the full picture.
    m_step = direction > 0 ? 0 : m_blendRate;
    update();
    m_timer.start();
}

void TPFade::advance()
{
    m_step = std::clamp(m_step + m_direction, 0, m_blendRate);
    update();
    if (m_step != 0 && m_step != m_blendRate)
        return;
    // Auto-reverse applies only after a fade in, and only once, because m_reversing stays set
    // until the next fadeIn or fadeOut. For example, rate 4 goes 1, 2, 3, 4, then 3, 2, 1, 0 and
    // finishes.
    if (m_direction > 0 && m_autoReverse && !m_reversing) {
        m_reversing = true;
        m_direction = -1;
        return;
    }
    m_timer.stop();
    emit finished();
}

QSize TPFade::sizeHint() const
{
    // Without a picture the hint is 64 by 64; otherwise it is the picture's device-independent
    // size.
    return m_picture.isNull() ? QSize(64, 64) : m_picture.deviceIndependentSize().toSize();
}

void TPFade::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const auto drawCentred = [&](const QPixmap &pixmap) {
        const QSize size = pixmap.deviceIndependentSize().toSize();
        painter.drawPixmap(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), pixmap);
    };
    if (!m_startPicture.isNull())
        drawCentred(m_startPicture);
    else if (m_startColor.isValid())
        painter.fillRect(rect(), m_startColor);
    if (m_picture.isNull())
        return;
    // The opacity comes from level; for example, step 8 of 32 draws the target at 0.25 over the
    // start.
    painter.setOpacity(level());
    drawCentred(m_picture);
}

} // namespace framework
