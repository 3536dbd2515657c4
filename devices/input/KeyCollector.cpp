#include "KeyCollector.h"

#include "KeyCodes.h"

#include <utility>

namespace devices::input {
namespace {

bool collected(int keyCode)
{
    return (keyCode >= '0' && keyCode <= '9') || (keyCode >= 'A' && keyCode <= 'Z')
        || (keyCode >= 'a' && keyCode <= 'z');
}

} // namespace

int keyInputInterval(int keyInputTimeoutSetting)
{
    return keyInputTimeoutSetting > 0 ? keyInputTimeoutSetting : kDefaultKeyInputInterval;
}

KeyCollector::KeyCollector(KeyTranslator translator) : m_translator(std::move(translator)) {}

void KeyCollector::keyDown(int keyCode)
{
    keyCode = m_translator.translate(keyCode);
    if (keyCode == kKeyEnter)
        m_enterSeen = true;
    else if (collected(keyCode) && !m_enterSeen)
        m_buffer += QChar(keyCode);
}

QString KeyCollector::take()
{
    m_enterSeen = false;
    return std::exchange(m_buffer, QString());
}

} // namespace devices::input
