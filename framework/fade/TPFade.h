#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace framework {

// A picture that cross-fades from a start colour (or start picture) to its target picture
// in BlendRate steps with Delay milliseconds between them, optionally fading back by itself.
// Used to fade logos in and out.
class TPFade : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultBlendRate = 32;
    static constexpr int kMaxBlendRate = 256;
    static constexpr int kDefaultDelay = 1;

    explicit TPFade(QWidget *parent = nullptr);

    void setPicture(const QPixmap &picture);
    QPixmap picture() const { return m_picture; }
    void setStartColor(const QColor &color);
    QColor startColor() const { return m_startColor; }
    // A start picture, when set, replaces the start colour.
    void setStartPicture(const QPixmap &picture);

    // Refuses rates outside 1..256 with "BlendRate must be between 0 and 256" (errorString())
    // and keeps the previous rate.
    bool setBlendRate(int rate);
    int blendRate() const { return m_blendRate; }
    QString errorString() const { return m_error; }
    void setDelay(int milliseconds);
    int delay() const { return m_timer.interval(); }
    // After fading in, fade back to the start by itself.
    void setAutoReverse(bool reverse) { m_autoReverse = reverse; }
    bool autoReverse() const { return m_autoReverse; }

    void fadeIn();
    void fadeOut();
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    // How far the target picture shows: step / BlendRate, 0 (start) to 1 (target).
    double level() const;

    QSize sizeHint() const override;

signals:
    void finished();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void start(int direction);
    void advance();

    QPixmap m_picture;
    QPixmap m_startPicture;
    QColor m_startColor = Qt::white;
    QTimer m_timer;
    QString m_error;
    int m_blendRate = kDefaultBlendRate;
    int m_step = 0;
    int m_direction = 1;
    bool m_autoReverse = false;
    bool m_reversing = false;
};

} // namespace framework
