/*
 * Accepts only digits, blank, full stop and the backspace and delete control codes typed into
 * phone fields.
 */
#include "KeyRules.h"

namespace terminal::mainloop {

bool phoneFieldAccepts(QChar typed)
{
    constexpr char16_t kBackspace = 0x08;
    constexpr char16_t kDelete = 0x7F;
    const char16_t c = typed.unicode();
    return (c >= u'0' && c <= u'9') || c == kBackspace || c == u' ' || c == u'.' || c == kDelete;
}

} // namespace terminal::mainloop
