#include "CodePage.h"

#include <gtest/gtest.h>

namespace terminal {
namespace {

TEST(CodePage, EveryByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // Not in 2 and 3: there the 1252 letters Š, Ž, š, ž are stored as their ISO-8859-2 bytes.
    for (int language : {kNoLetterMapping, 0, 1, 4, 6})
        EXPECT_EQ(toWire(fromWire(all, language), language), all) << "language " << language;
}

TEST(CodePage, Windows1252Characters)
{
    EXPECT_EQ(toWire(QStringLiteral("€ Š ž ü ÿ")), "\x80 \x8A \x9E \xFC \xFF");
    EXPECT_EQ(fromWire("\x80\x93quote\x94"), QStringLiteral("€“quote”"));
    EXPECT_EQ(fromWire("Caf\xE9"), QStringLiteral("Café"));
}

TEST(CodePage, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(toWire(QStringLiteral("ćĐ")), "??");
    // A character outside the basic plane is one '?', not two.
    EXPECT_EQ(toWire(QStringLiteral("a\U0001F600b")), "a?b");
    EXPECT_EQ(toWire(QStringLiteral("Ω"), 2), "?");
}

TEST(CodePage, CroatianAndSlovenianLettersTravelAsIso88592Bytes)
{
    const QString letters = QStringLiteral("ŠŽšžĆČĐćčđ");
    const std::string stored = "\xA9\xAE\xB9\xBE\xC6\xC8\xD0\xE6\xE8\xF0";
    for (int language : {2, 3}) {
        EXPECT_EQ(toWire(letters, language), stored);
        EXPECT_EQ(fromWire(stored, language), letters);
    }
    EXPECT_EQ(fromWire("Poka\xBEi", 2), QStringLiteral("Pokaži"));
    EXPECT_EQ(fromWire("Poka\xBEi", 1), QStringLiteral("Poka¾i"));
    // Outside languages 2 and 3, Š is the 1252 letter and Ć has no byte.
    EXPECT_EQ(toWire(QStringLiteral("ŠĆ"), 1), "\x8A?");
}

TEST(CodePage, LetterMappingOnTextOnlyForLanguagesTwoAndThree)
{
    const QString stored = QStringLiteral("\u00A9\u00F0");
    EXPECT_EQ(ToUnicodeLetters(stored, 3), QStringLiteral("Šđ"));
    EXPECT_EQ(ToUnicodeLetters(stored, 4), stored);
    EXPECT_EQ(ToStoredLetters(QStringLiteral("Šđ"), 2), stored);
    EXPECT_EQ(ToStoredLetters(QStringLiteral("Šđ"), 0), QStringLiteral("Šđ"));
}

} // namespace
} // namespace terminal
