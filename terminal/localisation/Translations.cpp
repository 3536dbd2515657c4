/*
 * Keeps the working table of translated lines that captions read, loaded from compiled-in
 * per-language files. translationTable trims each stored line and, for Croatian and Slovenian,
 * unscrambles it and turns its stored letters into Unicode ones; LoadTranslations tops a short
 * table up from English and replaces the working table whole; TranslationLine reads it, loading
 * the current language when it is empty.
 */
#include "Translations.h"

#include "LocalisationResources.h"
#include "TranslationTableKey.h"

#include <CodePage.h>
#include <Scrambler.h>

#include <string>
#include <utility>

namespace terminal {
namespace {

using localisation_detail::languageFileCode;
using localisation_detail::resourceLines;

QStringList g_workingTable;

bool storedScrambled(int language)
{
    return language == kCroatian || language == kSlovenian;
}

QString unscrambledLine(const QByteArray &stored, int language)
{
    // Built once, on first use, and reused for every line.
    static const protocol::Scrambler scrambler(kTranslationTableKey);
    const std::string bytes = scrambler.Unscramble(std::string(stored.constData(), static_cast<std::size_t>(stored.size())));
    // The bytes are the single-byte text with the ten letters as their ISO-8859-2 values.
    return ToUnicodeLetters(fromWire(bytes), language);
}

} // namespace

int translationTableLines(int language)
{
    switch (language) {
    case kCroatian:
    case kSlovenian:
        return kStoredLetterTableLines;
    case kItalian:
        return 150;
    default:
        return kTranslationLines;
    }
}

QStringList translationTable(int language)
{
    if (!isKnownLanguage(language))
        language = kEnglish;
    const QString path = QStringLiteral(":/translations/%1.txt").arg(languageFileCode(language));
    QStringList table;
    for (const QByteArray &line : resourceLines(path)) {
        const QByteArray trimmed = line.trimmed();
        table.append(storedScrambled(language) ? unscrambledLine(trimmed, language)
                                               : QString::fromUtf8(trimmed));
    }
    return table;
}

void LoadTranslations(int language)
{
    QStringList table = translationTable(language);
    if (table.size() < kTranslationLines) {
        const QStringList english = language == kEnglish ? table : translationTable(kEnglish);
        for (qsizetype n = table.size(); n < kTranslationLines && n < english.size(); ++n)
            table.append(english.at(n));
    }
    g_workingTable = std::move(table);
}

void applyLanguage(int language)
{
    setLanguageId(language);
    // Loads the stored id, not the argument, so an unknown id loads English just as it is
    // recorded.
    LoadTranslations(LanguageId());
}

QString TranslationLine(int n)
{
    if (g_workingTable.isEmpty())
        LoadTranslations(LanguageId());
    // Checked against the full table size; value() gives an empty string for a line the loaded
    // table lacks.
    if (n < 0 || n >= kTranslationLines)
        return {};
    return g_workingTable.value(n);
}

} // namespace terminal
