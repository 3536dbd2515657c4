#include "CardInputModes.h"

#include "KeyCodes.h"

#include <LanguageTexts.h>
#include <TerminalSettings.h>

#include <array>
#include <utility>

namespace devices::input {
namespace {

constexpr int kKeyboardReaderType = 2;
constexpr int kChipReaderType = 1;
constexpr int kReaderTypeFour = 4;

constexpr terminal::LanguageTexts kToChip{{u"Overschakelen naar chipkaart", u"Switch to chip card"}};
constexpr terminal::LanguageTexts kToKeyboard{{u"Overschakelen naar barcode", u"Switch to barcode"}};
constexpr terminal::LanguageTexts kHookUnavailable{
    {u"Toetsenbordhook niet beschikbaar: scan passen in dit venster",
     u"Keyboard hook not available: scan cards in this window"}};

// Qt's keys without a character that card input knows.
constexpr std::array<std::pair<int, int>, 8> kNamedKeys{{
    {Qt::Key_Return, kKeyEnter},
    {Qt::Key_Enter, kKeyEnter},
    {Qt::Key_Shift, kKeyShift},
    {Qt::Key_Control, kKeyControl},
    {Qt::Key_Alt, kKeyAlt},
    {Qt::Key_Backspace, kKeyBackspace},
    {Qt::Key_Tab, kKeyTab},
    {Qt::Key_Escape, kKeyEscape},
}};

} // namespace

bool hookStartsAtStartup(const terminal::TerminalSettings &s)
{
    const bool keysMayCarryCards = s.barcodeMode() || s.SWITCHCARDTYPE || s.cardreadertype == kReaderTypeFour;
    return keysMayCarryCards && s.useKeyboardHook && !s.club2control;
}

bool dummyFieldPassesKeys(const DummyFieldState &state)
{
    return !state.productScanShown && !state.cameraMode && !state.hookRunning;
}

CardReaderSwitch::CardReaderSwitch(int configuredReaderType)
    : m_chipReaderType(configuredReaderType == kKeyboardReaderType ? kChipReaderType : configuredReaderType)
{
}

int CardReaderSwitch::switched(int current) const
{
    return current == kKeyboardReaderType ? m_chipReaderType : kKeyboardReaderType;
}

QString switchCardTypeHint(bool keyboardMode, int language)
{
    return (keyboardMode ? kToChip : kToKeyboard).pick(language);
}

QString hookUnavailableStatus(int language)
{
    return kHookUnavailable.pick(language);
}

int keyCodeOf(int qtKey, const QString &text)
{
    for (const auto &[key, code] : kNamedKeys)
        if (key == qtKey)
            return code;
    if (text.size() == 1 && text.front().unicode() >= 0x20 && text.front().unicode() <= 0xff)
        return text.front().unicode();
    return kKeyNone;
}

} // namespace devices::input
