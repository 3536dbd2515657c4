/*
 * Looks up per-language message tables and defines the balance label prefix.
 */
#include "LanguageTexts.h"

namespace terminal {
namespace {

constexpr LanguageTexts kBalancePrefix{{u"Saldo: ", u"Balance: ", u"Stanje: ", u"Stanje: ", u"Guthaben: ",
                                        u"Solde: ", u"Saldo: "}};

// Null both for an unknown id and for a language without its own text, so callers treat the two
// alike.
const char16_t *own(const LanguageTexts &texts, int language)
{
    return isKnownLanguage(language) ? texts.text[static_cast<std::size_t>(language)] : nullptr;
}

} // namespace

QString LanguageTexts::pick(int language) const
{
    if (const char16_t *t = own(*this, language))
        return QString::fromUtf16(t);
    // Falls back to the English slot; the result is an empty string only if that slot is null too.
    const char16_t *english = text[kEnglish];
    return english ? QString::fromUtf16(english) : QString();
}

std::optional<QString> LanguageTexts::pickOrKeep(int language) const
{
    if (const char16_t *t = own(*this, language))
        return QString::fromUtf16(t);
    return std::nullopt;
}

QString balancePrefix(int language)
{
    return kBalancePrefix.pick(language);
}

} // namespace terminal
