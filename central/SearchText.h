#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace central {

// Stored texts are single-byte Windows-1252, as the terminal sends them. A search compares them
// without regard to case: both sides are upper-cased by this fold (ASCII letters, the accented
// letters of Latin-1, and š, œ, ž, ÿ).
std::string searchFold(std::string_view text);

// A folded text as the substring index holds it: every byte one character (bytes from 0x80 on
// read as the Latin-1 code point of the same value), so that the index's UTF-8 tokenizer never
// sees a broken sequence and a substring of the bytes is a substring of the characters.
std::string indexText(std::string_view folded);

// The distinct three-byte pieces of a folded value, in order of first appearance; none when the
// value is shorter than three bytes (the index cannot help; the rows are then checked one by one).
std::vector<std::string> trigramPieces(std::string_view folded);

// The index query that narrows a "contains" search on one index column to the rows holding every
// one of these pieces: column : ("ABC" AND "BCD" ...). Empty for no pieces.
std::string trigramQuery(std::string_view indexColumn, const std::vector<std::string> &pieces);

// A piece as the index keeps it in its list of terms (the index lower-cases what it reads).
std::string indexTerm(std::string_view piece);

} // namespace central
