#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace terminal {

// Texts cross between the screen (UTF-16) and the wire (single-byte Windows-1252) only here.
//
// Croatian (2) and Slovenian (3) shops carry ten letters as their ISO-8859-2 byte values inside
// the single-byte text (Š as 0xA9, ž as 0xBE, ...). For those languages the two conversions
// also map these letters; for every other language (and kNoLetterMapping) a byte is plain 1252.

inline constexpr int kNoLetterMapping = -1;

// Characters outside Windows-1252 (and outside the ten letters for languages 2 and 3) become '?'.
std::string toWire(const QString &text, int language = kNoLetterMapping);
QString fromWire(std::string_view bytes, int language = kNoLetterMapping);

// True for the languages whose letters are carried as ISO-8859-2 values.
bool usesStoredLetters(int language);

// The ten-letter mapping on UTF-16 text: the 1252 reading of the ISO-8859-2 byte (U+00A9 ...)
// to the real letter (U+0160 ...) and back. Both return the text unchanged unless the
// language is 2 or 3.
QString ToUnicodeLetters(const QString &text, int language);
QString ToStoredLetters(const QString &text, int language);

} // namespace terminal
