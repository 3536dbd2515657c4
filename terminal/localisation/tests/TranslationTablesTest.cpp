/*
 * Tests the translation tables and the working table built from the applied language. The static
 * checks cover each language's line count, that no line is empty or untrimmed, and the exact
 * wording of lines the screens rely on. They also require every translated line to keep the Dutch
 * line's count of %s placeholders and its mention of the product name. The WorkingTable fixture
 * checks language switching, English for lines past a shorter table, empty text for numbers
 * outside the table, and English for unknown ids. Its TearDown restores English because the
 * applied language is shared between tests.
 */
#include <Translations.h>

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace terminal;

namespace {

// One expected text: the language id, the line number within that language's table, and the exact
// text.
struct LineCase {
    int language;
    int line;
    const char16_t *text;
};

QString text(const char16_t *t)
{
    return QString::fromUtf16(t);
}

TEST(TranslationTables, EachLanguageHasItsNumberOfLines)
{
    // In language id order: Dutch and English 162 lines, Croatian and Slovenian 62, German and
    // French 162, Italian 150. translationTableLines has to agree with the table's own size.
    const std::array<int, kLanguageCount> expected{162, 162, 62, 62, 162, 162, 150};
    for (int language = 0; language < kLanguageCount; ++language) {
        EXPECT_EQ(translationTable(language).size(), expected[static_cast<std::size_t>(language)]) << language;
        EXPECT_EQ(translationTableLines(language), expected[static_cast<std::size_t>(language)]) << language;
    }
}

TEST(TranslationTables, NoLineIsEmptyOrUntrimmed)
{
    for (int language = 0; language < kLanguageCount; ++language) {
        const QStringList table = translationTable(language);
        for (qsizetype n = 0; n < table.size(); ++n) {
            EXPECT_FALSE(table[n].isEmpty()) << language << " line " << n;
            // Comparing with the trimmed copy catches surrounding whitespace, such as a leftover
            // carriage return.
            EXPECT_EQ(table[n], table[n].trimmed()) << language << " line " << n;
        }
    }
}

// Texts given for the terminal, used exactly as they stand.
TEST(TranslationTables, GivenLinesAreExact)
{
    const LineCase cases[] = {
        {kDutch, 0, u"Transacties"},
        {kDutch, 1, u"Overzicht transacties van klant"},
        {kDutch, 2, u"Nieuwe klant"},
        {kDutch, 8, u"Geb. datum / verjaardag"},
        {kDutch, 31, u"Pas geblokkeerd"},
        {kDutch, 45, u"Voer een geldige datum/tijd in volgens formaat: d-m-jjjj u:mm"},
        {kDutch, 62, u"Gify card is niet geldig bij %s"},
        {kDutch, 63, u"Installeer Stampwise versie %s"},
        {kDutch, 66, u"Chip card invalid or inserted the wrong way"},
        {kDutch, 69, u"Ongeldig project of verbindingsfout. Stampwise wordt afgesloten."},
        {kDutch, 101, u"Settings incorrect or connection error"},
        {kDutch, 140, u"Voornaam (or voorletters) + tussenvoegsel + achternaam"},
        {kDutch, 146, u"Lay-out kassabon"},
        {kDutch, 152, u"A nieuwere versie van Stampwise is beschikbaar"},
        {kDutch, 153, u"Klik op bovenstaande link om Stampwise te installeren."},
        {kDutch, 154, u"De huidige versie van Stampwise wordt afgesloten."},
        {kDutch, 161, u"Voer een waarde in..."},
        // English and German lines the screens tell apart.
        {kEnglish, 2, u"New customer"},
        {kEnglish, 6, u"Male"},
        {kEnglish, 7, u"Female"},
        {kEnglish, 8, u"Date of birth / Birthday"},
        {kEnglish, 21, u"Card stolen"},
        {kEnglish, 22, u"Card lost"},
        {kEnglish, 23, u"Card damaged"},
        {kEnglish, 24, u"Card invalid"},
        {kEnglish, 30, u"IN BLACKLIST"},
        {kEnglish, 31, u"In blacklist"},
        {kEnglish, 48, u"Date of birth"},
        {kEnglish, 67, u"Sound: On"},
        {kEnglish, 68, u"Sound: Off"},
        {kGerman, 2, u"Neuer Kunde"},
        {kGerman, 6, u"männlich"},
        {kGerman, 7, u"weiblich"},
        {kGerman, 8, u"Geburtsdatum / Geburtstag"},
        {kGerman, 21, u"Karte gestohlen"},
        {kGerman, 22, u"Karte verloren"},
        {kGerman, 23, u"Karte defekt"},
        {kGerman, 24, u"Karte ungültig"},
        {kGerman, 30, u"in Blacklist"},
        {kGerman, 31, u"in Blacklist"},
        {kGerman, 48, u"Geburtsdatum"},
        {kGerman, 67, u"Sound: On"},
        {kGerman, 68, u"Sound: Off"},
        // English lines the customer screens quote.
        {kEnglish, 36, u"Required field"},
        {kEnglish, 40, u"Link card to customer"},
        {kEnglish, 41, u"Modify"},
        {kEnglish, 42, u"Enter a number"},
        {kEnglish, 43, u"Enter a date in format: d-m-yyyy"},
        {kEnglish, 44, u"Enter a time in format: hh:mm"},
        {kEnglish, 45, u"Enter a date/time in format: d-m-yyyy hh:mm"},
        {kEnglish, 46, u"Invalid format email address"},
        {kEnglish, 47, u"Search customer"},
        {kEnglish, 51, u"Found customers:"},
        {kEnglish, 52, u"No criteria with defined values"},
        {kEnglish, 53, u"Try to specify the search criteria more accurately"},
    };
    // value() gives an empty text for a line past the table's end, so a too-short table fails on
    // the comparison instead of aborting the run.
    for (const LineCase &c : cases)
        EXPECT_EQ(translationTable(c.language).value(c.line), text(c.text)) << c.language << " line " << c.line;
}

// A translation that loses or adds a %s breaks the message it is filled into.
TEST(TranslationTables, PlaceholdersAndProductNameFollowTheDutchLines)
{
    static const QRegularExpression placeholder(QStringLiteral("%s"));
    const QStringList dutch = translationTable(kDutch);
    // Dutch is the reference, so the loop starts at id 1. Every other table is at most as long as
    // the Dutch one, so dutch[n] stays in range.
    for (int language = 1; language < kLanguageCount; ++language) {
        const QStringList table = translationTable(language);
        for (qsizetype n = 0; n < table.size(); ++n) {
            EXPECT_EQ(table[n].count(placeholder), dutch[n].count(placeholder)) << language << " line " << n;
            EXPECT_EQ(table[n].contains(QStringLiteral("Stampwise")), dutch[n].contains(QStringLiteral("Stampwise")))
                << language << " line " << n;
        }
    }
}

class WorkingTable : public ::testing::Test {
protected:
    void TearDown() override { applyLanguage(kEnglish); }
};

TEST_F(WorkingTable, FollowsTheAppliedLanguage)
{
    applyLanguage(kGerman);
    EXPECT_EQ(LanguageId(), kGerman);
    EXPECT_EQ(TranslationLine(2), QStringLiteral("Neuer Kunde"));
    applyLanguage(kDutch);
    EXPECT_EQ(LanguageId(), kDutch);
    EXPECT_EQ(TranslationLine(2), QStringLiteral("Nieuwe klant"));
}

TEST_F(WorkingTable, LinesPastAShorterTableShowEnglish)
{
    const QStringList english = translationTable(kEnglish);
    applyLanguage(kItalian);
    // Italian has 150 lines, so 149 is its last own line, and 150 up to kTranslationLines - 1 come
    // from English.
    EXPECT_EQ(TranslationLine(149), translationTable(kItalian).at(149));
    for (int n = 150; n < kTranslationLines; ++n)
        EXPECT_EQ(TranslationLine(n), english.at(n)) << n;

    applyLanguage(kSlovenian);
    EXPECT_EQ(TranslationLine(61), translationTable(kSlovenian).at(61));
    EXPECT_EQ(TranslationLine(62), english.at(62));
    EXPECT_EQ(TranslationLine(67), QStringLiteral("Sound: On"));
}

TEST_F(WorkingTable, LineNumbersOutsideTheTableAreEmpty)
{
    applyLanguage(kDutch);
    EXPECT_TRUE(TranslationLine(-1).isEmpty());
    // kTranslationLines is one past the last valid line number.
    EXPECT_TRUE(TranslationLine(kTranslationLines).isEmpty());
    EXPECT_FALSE(TranslationLine(kTranslationLines - 1).isEmpty());
}

TEST_F(WorkingTable, UnknownLanguageCountsAsEnglish)
{
    applyLanguage(9);
    EXPECT_EQ(LanguageId(), kEnglish);
    EXPECT_EQ(TranslationLine(2), QStringLiteral("New customer"));
    // LoadTranslations with a negative id also ends up with the English lines.
    LoadTranslations(-3);
    EXPECT_EQ(TranslationLine(2), QStringLiteral("New customer"));
}

} // namespace
