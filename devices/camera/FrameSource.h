#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

class QVideoFrame;
class QVideoSink;

namespace devices::camera {

// Something that delivers pictures one frame at a time: a camera, or a video file or folder of
// images standing in for one. Every source hands its frames through its own QVideoSink, so each
// frame takes the same QVideoFrame -> QImage conversion whatever produced it.
class FrameSource : public QObject
{
    Q_OBJECT

public:
    explicit FrameSource(QObject *parent = nullptr);
    ~FrameSource() override;

    // The names of the devices this source can take frames from, in the order to offer them.
    virtual QStringList deviceNames() const = 0;
    // Takes frames from the device of this name from the next start; false when there is none.
    virtual bool chooseDevice(const QString &name) = 0;
    virtual QString currentDevice() const = 0;

    // Starting a source that fails leaves it inactive with errorText() saying why.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    QString errorText() const { return m_errorText; }

signals:
    void frameArrived(const QImage &frame);
    void activeChanged(bool active);
    void errorOccurred(const QString &text);

protected:
    QVideoSink *sink() const { return m_sink; }
    void setError(const QString &text);
    void clearError() { m_errorText.clear(); }

private:
    void deliver(const QVideoFrame &frame);

    QVideoSink *m_sink;
    QString m_errorText;
};

} // namespace devices::camera
