#include "CodePage.h"

#include <QList>

#include <array>
#include <utility>

namespace terminal {
namespace {

// Windows-1252 0x80..0x9F. The five bytes 1252 leaves undefined read as the C1 control of
// the same value (as the operating system of the original terminal did), so they survive a
// round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// ISO-8859-2 byte value (as a 1252 character) -> the letter it stands for.
constexpr std::array<std::pair<char16_t, char16_t>, 10> kStoredLetters = {{
    {169, 0x0160}, // Š
    {174, 0x017D}, // Ž
    {185, 0x0161}, // š
    {190, 0x017E}, // ž
    {198, 0x0106}, // Ć
    {200, 0x010C}, // Č
    {208, 0x0110}, // Đ
    {230, 0x0107}, // ć
    {232, 0x010D}, // č
    {240, 0x0111}, // đ
}};

char wireByte(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<char>(codePoint);
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == codePoint)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

bool usesStoredLetters(int language)
{
    return language == 2 || language == 3;
}

QString ToUnicodeLetters(const QString &text, int language)
{
    if (!usesStoredLetters(language))
        return text;
    QString out = text;
    for (QChar &c : out)
        for (const auto &[stored, letter] : kStoredLetters)
            if (c.unicode() == stored) {
                c = QChar(letter);
                break;
            }
    return out;
}

QString ToStoredLetters(const QString &text, int language)
{
    if (!usesStoredLetters(language))
        return text;
    QString out = text;
    for (QChar &c : out)
        for (const auto &[stored, letter] : kStoredLetters)
            if (c.unicode() == letter) {
                c = QChar(stored);
                break;
            }
    return out;
}

std::string toWire(const QString &text, int language)
{
    const QString stored = ToStoredLetters(text, language);
    std::string out;
    out.reserve(static_cast<std::size_t>(stored.size()));
    // Code points, so that a character outside the basic plane gives one '?', not two.
    for (const uint codePoint : stored.toUcs4())
        out.push_back(wireByte(static_cast<char32_t>(codePoint)));
    return out;
}

QString fromWire(std::string_view bytes, int language)
{
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kHighControls[b - 0x80]) : QChar(static_cast<char16_t>(b)));
    }
    return ToUnicodeLetters(out, language);
}

} // namespace terminal
