#pragma once

#include "KeyCollector.h"
#include "KeyboardHookDevice.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTimer;

namespace devices::input {

// Card input from keys: KeyDownWithTimer collects the keys of the hidden input field and of the
// keyboard hook; one key-input period after the last key (KeyInputTimer, a one-shot timer)
// the collected code goes out with codeCollected. The keyboard hook's keys arrive on its own
// thread and are queued to this object's.
class KeyInput : public QObject {
    Q_OBJECT

public:
    explicit KeyInput(QObject *parent = nullptr);
    ~KeyInput() override;

    // The project's key translation and the timer period ([Input] KeyInputTimeout).
    void configure(const std::string &projectCode, int organisation, int terminalNumber, int keyInputTimeout);

    void KeyDownWithTimer(int keyCode);
    // What the timer does when it fires: the code collected so far goes out.
    void KeyInputTimerTimer();
    QTimer *timer() const { return m_timer; }
    const KeyCollector &collector() const { return *m_collector; }

    // The keyboard hook. Without a device set, the library beside the program is used.
    void setHookDevice(std::shared_ptr<KeyboardHookDevice> device);
    KeyboardHookDevice::StartResult startHook();
    void stopHook();
    // True while the staff type into one of the terminal's own fields: the hook's keys then are
    // that typing, never a card.
    void setOwnFieldEdited(std::function<bool()> edited) { m_ownFieldEdited = std::move(edited); }
    // After a booking: stop and start again when it runs.
    void restartHook();
    bool hookRunning() const;

Q_SIGNALS:
    void codeCollected(const QString &code);

private:
    QTimer *m_timer = nullptr;
    std::optional<KeyCollector> m_collector;
    std::shared_ptr<KeyboardHookDevice> m_hook;
    std::function<bool()> m_ownFieldEdited;
};

} // namespace devices::input
