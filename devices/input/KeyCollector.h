#pragma once

#include "KeyTranslator.h"

#include <QString>

namespace devices::input {

constexpr int kDefaultKeyInputInterval = 200; // ms

// The key-input timer's period: [Input] KeyInputTimeout when above 0, else 200 ms.
int keyInputInterval(int keyInputTimeoutSetting);

// The key buffer of card input: digits and letters collect until the next dispatch; Enter ends
// the code, and keys after it are dropped until then (a reader's trailing characters).
class KeyCollector {
public:
    explicit KeyCollector(KeyTranslator translator);

    // One key (after the project's translation).
    void keyDown(int keyCode);
    // The collected code; the buffer empties and the Enter-seen flag clears.
    QString take();

    const QString &buffer() const { return m_buffer; }
    bool enterSeen() const { return m_enterSeen; }

private:
    KeyTranslator m_translator;
    QString m_buffer;
    bool m_enterSeen = false;
};

} // namespace devices::input
