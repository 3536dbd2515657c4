/*
 * Builds the Exit question from a per-language head and tail around the window title. Projects
 * whose code starts with "75" are asked in Dutch, a null tail means the head stands alone, and
 * unlisted languages get "Exit <title>?".
 */
#include "ExitQuestion.h"

#include <array>

namespace terminal::mainloop {
namespace {

struct ExitText {
    int language;
    const char16_t *head; // before the title
    const char16_t *tail; // after the title; nullptr: the text names no title
};

constexpr int kDutch = 0;
constexpr ExitText kOther{-1, u"Exit ", u"?"};
constexpr std::array kTexts = {
    ExitText{kDutch, u"Weet u zeker dat u ", u" wilt afsluiten?"},
    ExitText{1, u"Are you sure you want to shut down ", u"?"},
    ExitText{3, u"zapusti ", u"?"},
    ExitText{4, u"Exit Dealtree?", nullptr},
};

const ExitText &textFor(int language)
{
    for (const ExitText &text : kTexts)
        if (text.language == language)
            return text;
    return kOther;
}

} // namespace

QString exitQuestion(int language, std::string_view projectCode, const QString &title)
{
    // Language 1 with title T gives "Are you sure you want to shut down T?".
    const ExitText &text = textFor(projectCode.starts_with("75") ? kDutch : language);
    if (!text.tail)
        return QString::fromUtf16(text.head);
    return QString::fromUtf16(text.head) + title + QString::fromUtf16(text.tail);
}

} // namespace terminal::mainloop
