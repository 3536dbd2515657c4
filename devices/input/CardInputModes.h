#pragma once

#include <QString>

namespace terminal {
struct TerminalSettings;
}

namespace devices::input {

// The keyboard hook starts at the end of start-up when cards may arrive as keys (keyboard mode,
// a card-type switch, or reader type 4), the hook is in use and the card balance is not kept
// on the chip.
bool hookStartsAtStartup(const terminal::TerminalSettings &settings);

// What reaches the hidden input field counts as card input only while nothing else reads the
// keys: the product-scan panel is hidden, the camera reader is off and no running keyboard hook
// already delivers the same keys.
struct DummyFieldState {
    bool productScanShown = false;
    bool cameraMode = false;
    bool hookRunning = false;
};
bool dummyFieldPassesKeys(const DummyFieldState &state);

// The card-type switch (SWITCHCARDTYPE): keyboard mode is reader type 2; chip mode is the
// reader type the settings gave when that was not 2, else 1 (a PC/SC reader).
class CardReaderSwitch {
public:
    explicit CardReaderSwitch(int configuredReaderType);
    // The reader type after a switch from `current`.
    int switched(int current) const;

private:
    int m_chipReaderType;
};

// The card-type switch button's hint: what pressing it does.
QString switchCardTypeHint(bool keyboardMode, int language);
// Status line when the keyboard hook was asked for but does not run.
QString hookUnavailableStatus(int language);

// The key code of a key press as card input takes it (KeyCodes.h), from Qt's key and its text.
int keyCodeOf(int qtKey, const QString &text);

} // namespace devices::input
