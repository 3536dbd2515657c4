#pragma once

#include <FrameSource.h>

#include <QStringList>

// A camera double: named devices, and a record of what was asked of it in order
// ("choose NAME", "start", "stop"). Frames are handed in by the test (deliver).
class FakeFrameSource final : public devices::camera::FrameSource
{
    Q_OBJECT

public:
    explicit FakeFrameSource(QStringList devices, QStringList *log = nullptr)
        : m_devices(std::move(devices)), m_log(log ? log : &m_ownLog)
    {
    }

    QStringList deviceNames() const override { return m_devices; }
    bool chooseDevice(const QString &name) override
    {
        *m_log << QStringLiteral("choose ") + name;
        if (!m_devices.contains(name))
            return false;
        m_current = name;
        return true;
    }
    QString currentDevice() const override { return m_current; }
    void start() override
    {
        *m_log << QStringLiteral("start");
        m_active = true;
    }
    void stop() override
    {
        if (m_active)
            *m_log << QStringLiteral("stop");
        m_active = false;
    }
    bool isActive() const override { return m_active; }

    void deliver(const QImage &frame) { emit frameArrived(frame); }
    const QStringList &log() const { return *m_log; }

private:
    QStringList m_devices;
    QStringList m_ownLog;
    QStringList *m_log;
    QString m_current;
    bool m_active = false;
};
