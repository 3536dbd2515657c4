/*
 * Folds single-byte text to upper case for comparison, then turns folded text into what the
 * substring index reads and queries. searchFold runs first, and trigramPieces works on its folded
 * output. trigramQuery and indexTerm both pass pieces through indexText, so the bytes the index
 * sees match what it stores.
 */
#include "SearchText.h"

#include <algorithm>

namespace central {

std::string searchFold(std::string_view text)
{
    std::string out(text);
    for (char &ch : out) {
        const auto b = static_cast<unsigned char>(ch);
        // Lower-case ASCII and 0xE0..0xFE move down by 0x20 to their capitals (0xF7, the division
        // sign, is not a letter and is skipped); for example 0xE9 becomes 0xC9.
        if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
            ch = static_cast<char>(b - 0x20);
        else if (b == 0x9A || b == 0x9C || b == 0x9E) // š œ ž
            ch = static_cast<char>(b - 0x10);
        else if (b == 0xFF) // ÿ
            ch = static_cast<char>(0x9F);
    }
    return out;
}

std::string indexText(std::string_view folded)
{
    std::string out;
    out.reserve(folded.size());
    for (const char ch : folded) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out.push_back(ch);
        } else {
            // Each high byte becomes the two-byte UTF-8 form of the same code point: 0xC9 gives
            // 0xC3 (0xC0 | 3) and 0x89 (0x80 | 0x09).
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

std::vector<std::string> trigramPieces(std::string_view folded)
{
    std::vector<std::string> pieces;
    // Written as i + 3 <= size so that a value shorter than three bytes gives no pieces instead of
    // wrapping around; "ABCAB" gives ABC, BCA, CAB.
    for (std::size_t i = 0; i + 3 <= folded.size(); ++i) {
        std::string piece(folded.substr(i, 3));
        if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end())
            pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::string trigramQuery(std::string_view indexColumn, const std::vector<std::string> &pieces)
{
    if (pieces.empty())
        return {};
    std::string query(indexColumn);
    query += " : (";
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            query += " AND ";
        query += '"';
        for (const char c : indexText(pieces[i])) {
            // A double quote inside a piece is doubled so it cannot end the quoted term early.
            if (c == '"')
                query += '"';
            query += c;
        }
        query += '"';
    }
    query += ')';
    return query;
}

std::string indexTerm(std::string_view piece)
{
    std::string lower(piece);
    for (char &ch : lower) {
        const auto b = static_cast<unsigned char>(ch);
        // Only ASCII capitals and 0xC0..0xDE (0xD7, the multiplication sign, excepted) are
        // lowered, by adding 0x20.
        if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7))
            ch = static_cast<char>(b + 0x20);
    }
    return indexText(lower);
}

} // namespace central
