/*
 * Parses the plain-text replies of the customer services into the header's value types. Each
 * reader trims or case-folds a copy of the reply, looks for a keyword such as SUCCESS, ERROR or
 * RECORDCOUNT, and takes the value after the first '='. The extended search reply also loses every
 * marker row, and each remaining line is unscrambled and split into ';;;' cells. The link reply is
 * split into '|' separated name=value pairs. The text functions at the end turn error codes and
 * counts into status messages, and no state is kept between calls.
 */
#include "CustomerReplies.h"

#include <CodePage.h>
#include <LanguageTexts.h>
#include <ReplyList.h>

#include <QByteArray>

#include <algorithm>
#include <cctype>

namespace customers {
namespace {

// The largest record count the extended search may show; recordCountText reports a larger count as
// too many, and its message writes the 50 out as text, so the two go together.
constexpr int kMaxResults = 50;
// Erased from the extended search reply wherever it occurs before any row is read, so it never
// becomes a result row.
constexpr std::string_view kEmptyRowMarker = "1234567890;;;;;";

// Byte-wise case folding; the cast through unsigned char keeps std::toupper defined for bytes
// above 0x7f, whose result depends on the current C locale.
std::string upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The text after the first "=", or empty without one.
std::string_view afterEquals(std::string_view text)
{
    const std::size_t at = text.find('=');
    return at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
}

// Splits at every occurrence and always returns at least one part: an empty text gives one empty
// part, and "a||b" on "|" gives "a", "" and "b". The parts view into text, and the separator must
// not be empty, or the search never moves on.
std::vector<std::string_view> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The number after the first '=', or -1 without one or when it does not read as a number; -1 is
// the count SearchReply uses for unreadable.
int readCount(std::string_view text)
{
    return protocol::readInt(protocol::trimmed(afterEquals(text))).value_or(-1);
}

QString textOf(std::string_view bytes, int language)
{
    return terminal::fromWire(bytes, language);
}

} // namespace

// Any reply holding ERROR in any case is a refusal whose code is the trimmed text after the first
// '=', so "Error=700" gives {true, "700"}; any other reply, an empty one included, is a save.
SaveReply readSaveReply(std::string_view reply)
{
    const std::string text = protocol::trimmed(reply);
    if (upper(text).find("ERROR") == std::string::npos)
        return {};
    return {true, protocol::trimmed(afterEquals(text))};
}

std::optional<PostcodeAddress> readPostcodeReply(std::string_view reply)
{
    // Only the first line counts; without a line break find_first_of gives npos and substr takes
    // the whole reply.
    const std::string_view line = reply.substr(0, reply.find_first_of("\r\n"));
    // A blank first line, or one holding "error=" in any case, gives no address.
    if (protocol::trimmed(line).empty() || lower(line).find("error=") != std::string::npos)
        return std::nullopt;
    // Segments are name=value pairs read by position as street, city and province; their names are
    // ignored, and a missing segment gives an empty text, so "a=X|b=Y" has no province.
    const std::vector<std::string_view> segments = split(line, "|");
    const auto value = [&](std::size_t n) {
        return n < segments.size() ? textOf(afterEquals(segments[n]), terminal::kNoLetterMapping) : QString();
    };
    return PostcodeAddress{value(0), value(1), value(2)};
}

SearchReply readExtSearchReply(std::string_view reply, const protocol::Scrambler &scrambler, int language)
{
    SearchReply result;
    const std::string trimmedReply = protocol::trimmed(reply);
    // A SUCCESS reply never carries rows: it is Found only when the value after '=' reads as a
    // number above 0, else the outcome stays Nothing.
    if (upper(trimmedReply).find("SUCCESS") != std::string::npos) {
        const int card = protocol::readInt(protocol::trimmed(afterEquals(trimmedReply))).value_or(0);
        if (card > 0) {
            result.outcome = SearchOutcome::Found;
            result.cardNumber = card;
        }
        return result;
    }
    // The marker is erased from the untrimmed reply; searching again from the same position also
    // catches a marker that an erase joins together.
    std::string rows(reply);
    for (std::size_t at = rows.find(kEmptyRowMarker); at != std::string::npos; at = rows.find(kEmptyRowMarker, at))
        rows.erase(at, kEmptyRowMarker.size());
    rows = protocol::trimmed(rows);
    // SUCCESS is tested first, so a reply holding both words is read as SUCCESS.
    if (upper(rows).find("RECORDCOUNT") != std::string::npos) {
        result.outcome = SearchOutcome::RecordCount;
        result.count = readCount(rows);
        return result;
    }
    for (std::string_view line : split(rows, "\n")) {
        // Lines may end in CR LF; the CR is dropped before the line is trimmed and unscrambled.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (protocol::trimmed(line).empty())
            continue;
        // Each row is scrambled on its own, so it is unscrambled line by line; its cells follow in
        // the order card, name, gender, postcode, street number, reference.
        const std::string plain = scrambler.Unscramble(protocol::trimmed(line));
        const std::vector<std::string_view> cells = split(plain, ";;;");
        const auto cell = [&](std::size_t n) {
            return n < cells.size() ? terminal::ToUnicodeLetters(textOf(cells[n], terminal::kNoLetterMapping), language)
                                    : QString();
        };
        ResultRow row;
        // split always returns at least one part, so cells[0] exists even for a row without
        // separators; an unreadable card gives 0.
        row.cardNumber = protocol::readInt(protocol::trimmed(cells[0])).value_or(0);
        row.name = cell(1);
        row.gender = cell(2);
        row.postcode = cell(3);
        row.streetNbr = cell(4);
        row.reference = cell(5);
        result.rows.push_back(std::move(row));
    }
    // The outcome stays Nothing when every line was blank.
    if (!result.rows.empty())
        result.outcome = SearchOutcome::Rows;
    return result;
}

SearchReply readPlainSearchReply(std::string_view reply)
{
    SearchReply result;
    // The whole reply is upper-cased first, which leaves the digits read by afterEquals and
    // readCount unchanged.
    const std::string text = upper(protocol::trimmed(reply));
    if (text.find("SUCCESS=") != std::string::npos) {
        // Found does not depend on the number: a missing or unreadable one leaves cardNumber 0.
        result.outcome = SearchOutcome::Found;
        result.cardNumber = protocol::readInt(protocol::trimmed(afterEquals(text))).value_or(0);
    } else if (text.find("RECORDCOUNT=") != std::string::npos) {
        result.outcome = SearchOutcome::RecordCount;
        result.count = readCount(text);
    }
    return result;
}

SearchReply readLinkReply(std::string_view reply, int language)
{
    SearchReply result;
    const std::string text = protocol::trimmed(reply);
    // Keywords are searched in the upper-cased copy, while fields are taken from the original text
    // so their values keep their case.
    const std::string tested = upper(text);
    if (tested.find("SUCCESS=") != std::string::npos) {
        result.outcome = SearchOutcome::Found;
        // Everything after the first '=' is split into pairs: "SUCCESS=id=12|name=X" gives id to
        // "12" and name to "X".
        for (std::string_view pair : split(afterEquals(text), "|")) {
            const std::size_t at = pair.find('=');
            if (at == std::string_view::npos)
                continue;
            const std::string name = lower(protocol::trimmed(pair.substr(0, at)));
            // Names are trimmed and lower-cased; emplace keeps the first value of a repeated name,
            // and pairs without '=' were skipped above.
            result.fields.emplace(name, terminal::fromWire(pair.substr(at + 1), language));
        }
    } else if (tested.find("RECORDCOUNT=") != std::string::npos) {
        result.outcome = SearchOutcome::RecordCount;
        result.count = readCount(tested);
    }
    return result;
}

QString saveRefusalText(const std::string &errorCode, int language)
{
    struct Meaning {
        std::string_view code;
        terminal::LanguageTexts text;
    };
    static constexpr Meaning kMeanings[] = {
        {"200", {{u"ongeldige gegevens", u"invalid data"}}},
        {"700", {{u"pas geblokkeerd of al aan een klant gekoppeld", u"card blocked or already linked to a customer"}}},
        {"1008", {{u"klant hoort niet bij deze pas", u"customer does not belong to this card"}}},
        {"1009", {{u"pasnummer aanbrenger onbekend", u"referral card unknown"}}},
    };
    // Unknown codes, the empty one included, keep just "Error " and the code; a known code gets ":
    // " and the text pick gives for the language.
    QString text = QStringLiteral("Error ") + QString::fromStdString(errorCode);
    for (const Meaning &m : kMeanings)
        if (m.code == errorCode)
            text += QStringLiteral(": ") + m.text.pick(language);
    return text;
}

MergeAnswer readMergeReply(std::string_view reply)
{
    // Checked in order on a lower-cased copy: "succes" (which "success" also holds) wins over any
    // error, then "error=104", then any other error, else Nothing.
    const std::string text = lower(reply);
    if (text.find("succes") != std::string::npos)
        return {MergeReply::Merged, {}};
    if (text.find("error=104") != std::string::npos)
        return {MergeReply::BothRegistered, "104"};
    if (text.find("error") != std::string::npos)
        return {MergeReply::Refused, protocol::trimmed(afterEquals(protocol::trimmed(reply)))};
    return {MergeReply::Nothing, {}};
}

QString mergeRefusalText(const std::string &errorCode)
{
    struct Meaning {
        std::string_view code;
        const char16_t *text;
    };
    // The service's refusals of a merge (the card checks before it are the terminal's own).
    static constexpr Meaning kMeanings[] = {
        {"700", u"een pas is geblokkeerd, geen spaarpas of al samengevoegd"},
        {"1006", u"pas onbekend"},
        {"1007", u"pas van een ander project"},
    };
    // Dutch only: "1006" gives "Samenvoegen saldi is niet mogelijk: pas onbekend (Error 1006).";
    // an unknown code skips the middle part.
    QString text = QStringLiteral("Samenvoegen saldi is niet mogelijk");
    for (const Meaning &m : kMeanings)
        if (m.code == errorCode)
            text += QStringLiteral(": ") + QString::fromUtf16(m.text);
    return text + QStringLiteral(" (Error %1).").arg(QString::fromStdString(errorCode));
}

QString recordCountText(int count)
{
    // Counts 1 to 50, and -1 for an unreadable count, give an empty text.
    if (count == 0)
        return QStringLiteral("Geen records gevonden");
    if (count > kMaxResults)
        return QStringLiteral("%1 records gevonden, maximaal 50 toegestaan").arg(count);
    return QString();
}

QString rowsFoundText(std::size_t rows)
{
    // Only exactly one row takes the singular; 0 gives "0 records gevonden".
    return rows == 1 ? QStringLiteral("1 record gevonden") : QStringLiteral("%1 records gevonden").arg(rows);
}

} // namespace customers
