#include "SearchText.h"

#include <set>

namespace central {

std::string searchFold(std::string_view text)
{
    std::string out(text);
    for (char &ch : out) {
        const auto b = static_cast<unsigned char>(ch);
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
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    return out;
}

std::string trigramQuery(std::string_view indexColumn, std::string_view folded)
{
    if (folded.size() < 3)
        return {};
    std::set<std::string_view> pieces;
    for (std::size_t i = 0; i + 3 <= folded.size(); ++i)
        pieces.insert(folded.substr(i, 3));
    std::string query(indexColumn);
    query += " : (";
    bool first = true;
    for (const std::string_view piece : pieces) {
        if (!first)
            query += " AND ";
        first = false;
        query += '"';
        for (const char c : indexText(piece)) {
            if (c == '"')
                query += '"';
            query += c;
        }
        query += '"';
    }
    query += ')';
    return query;
}

} // namespace central
