/*
 * Adapts SQL written in SQLite's form so PostgreSQL can run it, recognizes PostgreSQL connection
 * strings, and masks their passwords for printing. postgresSql copies the text in a single pass,
 * tracking whether it is inside quoted text so that a rewrite never touches a literal.
 */
#include "SqlDialect.h"

#include <cctype>

namespace central {
namespace {

// The word must be passed in upper case, because only the text side is upper-cased. A match also
// needs a non-alphanumeric character, or the text's edge, on both sides, so "XINSERT OR IGNORE
// INTO" is not taken. Precondition: at <= text.size().
bool startsWithWord(std::string_view text, std::size_t at, std::string_view word)
{
    if (text.size() - at < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    const bool startsClean = at == 0 || !std::isalnum(static_cast<unsigned char>(text[at - 1]));
    const std::size_t end = at + word.size();
    return startsClean && (end == text.size() || !std::isalnum(static_cast<unsigned char>(text[end])));
}

} // namespace

std::string postgresSql(std::string_view in)
{
    std::string out;
    out.reserve(in.size() + 32);
    bool ignoreConflicts = false;
    char quote = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char c = in[i];
        // Inside quotes every character is copied unchanged, including '?'. A doubled quote closes
        // the quoted text and reopens it at once, so the state stays correct.
        if (quote) {
            out += c;
            if (c == quote)
                quote = 0;
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
        } else if (c == '?' && i + 1 < in.size() && std::isdigit(static_cast<unsigned char>(in[i + 1]))) {
            out += '$';
        } else if (startsWithWord(in, i, "INSERT OR IGNORE INTO")) {
            out += "INSERT INTO";
            // One less than the phrase's length, because the loop's ++i steps past the last
            // character.
            i += std::string_view("INSERT OR IGNORE INTO").size() - 1;
            ignoreConflicts = true;
        } else if (startsWithWord(in, i, "CROSS JOIN")) {
            out += "JOIN";
            i += std::string_view("CROSS JOIN").size() - 1;
        } else {
            out += c;
        }
    }
    // The clause is added once, at the very end of the text, however many inserts were rewritten.
    if (ignoreConflicts)
        out += " ON CONFLICT DO NOTHING";
    return out;
}

bool isPostgresTarget(std::string_view target)
{
    // rfind(prefix, 0) == 0 is a starts-with test.
    if (target.rfind("postgresql://", 0) == 0 || target.rfind("postgres://", 0) == 0)
        return true;
    // A conninfo is key=value pairs; a file name with '=' in it would be unusual, and a conninfo
    // always names one of these keys.
    for (std::string_view key : {"host=", "hostaddr=", "dbname=", "port=", "user=", "service="})
        if (target.rfind(key, 0) == 0 || target.find(std::string(" ") + std::string(key)) != std::string_view::npos)
            return true;
    return false;
}

std::string redactedTarget(std::string_view target)
{
    std::string text(target);
    if (text.find("://") != std::string::npos) {
        const std::size_t userStart = text.find("://") + 3;
        const std::size_t at = text.find('@', userStart);
        const std::size_t colon = text.find(':', userStart);
        if (at != std::string::npos && colon != std::string::npos && colon < at)
            text.replace(colon + 1, at - colon - 1, "***");
        const std::size_t password = text.find("password=");
        if (password != std::string::npos) {
            const std::size_t end = text.find('&', password);
            // A URI query password runs up to the next '&' or to the end.
            text.replace(password + 9, (end == std::string::npos ? text.size() : end) - password - 9, "***");
        }
        return text;
    }
    const std::size_t password = text.find("password=");
    if (password != std::string::npos) {
        std::size_t end = password + 9;
        // A quoted conninfo value is masked along with its quotes: "host=h password='a b'
        // dbname=d" becomes "host=h password=*** dbname=d". An unquoted value ends at the next
        // space.
        if (end < text.size() && text[end] == '\'') {
            end = text.find('\'', end + 1);
            end = end == std::string::npos ? text.size() : end + 1;
        } else {
            end = text.find(' ', end);
            if (end == std::string::npos)
                end = text.size();
        }
        text.replace(password + 9, end - password - 9, "***");
    }
    return text;
}

} // namespace central
