#pragma once

#include "Language.h"

#include <QString>

#include <array>
#include <optional>

namespace terminal {

// One message in every language, written as data:
//
//     constexpr LanguageTexts kCardBlocked{{u"Pas geblokkeerd", u"Card blocked", u"Kartica blokirana"}};
//
// Entries are by language id; nullptr (or an entry left out at the end) means the language has no
// text of its own. Dutch and English are always given. Where a message is shared by Croatian and
// Slovenian, the table names it twice.
struct LanguageTexts {
    std::array<const char16_t *, kLanguageCount> text{};

    // The language's own text, else the English one (also for an unknown id).
    QString pick(int language) const;
    // The language's own text, or nothing: a status line without a text of its own keeps what it
    // shows. An unknown id gets nothing as well.
    std::optional<QString> pickOrKeep(int language) const;
};

// Prefix of the balance label ("Saldo: ", "Balance: ", ...).
QString balancePrefix(int language);

} // namespace terminal
