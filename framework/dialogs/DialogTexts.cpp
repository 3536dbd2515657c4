/*
 * Gives the Yes and No captions of a question dialog and the clipboard hint, by language id. Yes
 * and No come from a fixed table searched by id; the clipboard hint has its own text for id 0 and
 * the English one for every other id.
 */
#include "DialogTexts.h"

#include <array>

namespace framework {

namespace {

constexpr int kEnglish = 1;

struct QuestionRow {
    int language;
    const char16_t *yes;
    const char16_t *no;
};

constexpr std::array<QuestionRow, 6> kQuestionCaptions{{
    {0, u"Ja", u"Nee"},
    {1, u"Yes", u"No"},
    {2, u"Da", u"Ne"},
    {3, u"Ja", u"Ne"},
    {4, u"Ja", u"Nein"},
    {6, u"Si", u"No"},
}};

const QuestionRow *findRow(int language)
{
    for (const QuestionRow &row : kQuestionCaptions)
        if (row.language == language)
            return &row;
    return nullptr;
}

} // namespace

QuestionCaptions questionCaptions(int language)
{
    const QuestionRow *row = findRow(language);
    // Id 5, for example, has no row and gets Yes/No from row 1; that row is in the table, so row
    // is not null below.
    if (!row)
        row = findRow(kEnglish);
    return {QString::fromUtf16(row->yes), QString::fromUtf16(row->no)};
}

QString clipboardHint(int language)
{
    return language == 0 ? QStringLiteral("Kopieer tekst naar klemboord") : QStringLiteral("Copy text to clipboard");
}

} // namespace framework
