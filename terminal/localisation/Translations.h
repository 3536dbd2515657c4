#pragma once

#include "Language.h"

#include <QString>
#include <QStringList>

namespace terminal {

// Lines of the full translation tables (Dutch, English, German, French); numbered from 0.
inline constexpr int kTranslationLines = 162;

// Lines of a language's own table: 162, 150 for Italian, 62 for Croatian and Slovenian.
int translationTableLines(int language);

// A language's own table as loaded: every line trimmed; Croatian and Slovenian lines unscrambled
// with the program's table key and their stored letters turned into real ones. An unknown id
// gives the English table.
QStringList translationTable(int language);

// Fills the working table from the language's table. Lines past the end of a shorter table
// (Italian 150 to 161, Croatian and Slovenian 62 to 161) are taken from the English table, so
// that no caption comes out blank.
void LoadTranslations(int language = LanguageId());

// What the settings apply once they have decided the language (and again after the log-in has
// changed it): sets the current id and loads its working table.
void applyLanguage(int language);

// Line n of the working table; empty for a line number outside 0 to 161. Loads the current
// language first when nothing has been loaded yet. Screens use it on the user-interface thread.
QString TranslationLine(int n);

} // namespace terminal
