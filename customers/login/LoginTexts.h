#pragma once

#include <QString>

#include <array>

namespace customers {

// Captions of the log-in dialog by language id (0 Dutch ... 6 Italian).
struct LoginCaptions {
    QString title;
    QString number;
    QString pin;
    QString warning;
    QString clear;
};
LoginCaptions loginCaptions(int language);

// The language choice: item text and the language id it stands for, in the order shown.
struct LanguageItem {
    const char16_t *text;
    int language;
};
inline constexpr std::array<LanguageItem, 4> kLoginLanguages{{
    {u"Deutsch", 4},
    {u"English", 1},
    {u"Fran\u00e7ais", 5},
    {u"Nederlands", 0},
}};

// The message for an employee of another organisation.
QString otherOrganisationMessage(int language);
// Shown while the next try waits after repeated wrong PINs.
QString waitMessage(int language, int seconds);
// Asked when the log-in is declined (Escape): declining ends the terminal.
QString endQuestion(int language);

} // namespace customers
