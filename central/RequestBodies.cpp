/*
 * Reads the bodies the terminal posts: form bodies into lines, the LanguageId among the settings
 * lines, and the program-error record. The error record is not parsed as JSON. member finds each
 * `"name": "` marker, and valueBetween takes the text up to the `", ` just before the next marker,
 * so values may hold quotes or braces as long as the markers come in the expected order.
 */
#include "RequestBodies.h"

#include "FormEncoding.h"
#include "IniFile.h"
#include "ReplyList.h"

namespace central {
namespace {

struct Member {
    std::size_t markerStart = std::string_view::npos;
    std::size_t valueStart = std::string_view::npos;
};

Member member(std::string_view body, std::string_view name, std::size_t from, bool last)
{
    const std::string marker = "\"" + std::string(name) + "\": \"";
    Member m;
    // With last set, the final occurrence in the whole body is taken, and it only counts when it
    // lies at or after from.
    m.markerStart = last ? body.rfind(marker) : body.find(marker, from);
    if (m.markerStart != std::string_view::npos && (!last || m.markerStart >= from))
        m.valueStart = m.markerStart + marker.size();
    else
        m.markerStart = std::string_view::npos;
    return m;
}

// The value between one member's marker and the separator `", ` before the next member.
std::optional<std::string> valueBetween(std::string_view body, const Member &m, std::size_t nextMarker)
{
    constexpr std::string_view separator = "\", ";
    // Refuses a next marker so close that no separator fits, which also keeps end from falling
    // below valueStart. Example: `"apiKey": "k1", "attachment": "` yields "k1".
    if (nextMarker < m.valueStart + separator.size())
        return std::nullopt;
    const std::size_t end = nextMarker - separator.size();
    if (body.substr(end, separator.size()) != separator)
        return std::nullopt;
    return std::string(body.substr(m.valueStart, end - m.valueStart));
}

} // namespace

std::vector<std::string> decodeFormLines(std::string_view body)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Using <= lets an empty body or one ending in '&' finish normally. Empty parts, as in
    // "a=1&&b=2", are skipped.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        const std::string_view part = body.substr(start, end - start);
        if (!part.empty()) {
            const std::size_t eq = part.find('=');
            // The name before '=' is kept as sent and only the value is decoded; a part without
            // '=' is decoded whole. Example: "x=a%20b&y" gives "x=a b" and "y".
            if (eq == std::string_view::npos)
                lines.push_back(protocol::formUrlDecode(part));
            else
                lines.push_back(std::string(part.substr(0, eq + 1)) + protocol::formUrlDecode(part.substr(eq + 1)));
        }
        start = end + 1;
    }
    return lines;
}

std::optional<int> postedLanguageId(const std::vector<std::string> &lines)
{
    const protocol::IniFile file = protocol::IniFile::parse(protocol::ReplyList(lines).text());
    const auto value = file.anyValue("LanguageId");
    if (!value)
        return std::nullopt;
    // A value that is not a number becomes -1 and is refused along with the out-of-range ones.
    const int id = protocol::toIntDefault(*value, -1);
    if (id < 0 || id > 6)
        return std::nullopt;
    return id;
}

std::string joinedWithLimit(const std::vector<std::string> &lines, std::size_t limit)
{
    std::string text = protocol::ReplyList(lines).text();
    // The cut counts bytes, so it may fall in the middle of a line.
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

std::optional<ErrorRecord> parseErrorRecord(std::string_view body)
{
    // For an all-whitespace body, find_last_not_of gives npos and npos + 1 wraps to 0. That leaves
    // an empty body, which fails the first search.
    const std::string_view trimmedBody = body.substr(0, body.find_last_not_of(" \r\n\t") + 1);
    const Member apiKey = member(trimmedBody, "apiKey", 0, false);
    if (apiKey.valueStart == std::string_view::npos)
        return std::nullopt;
    // Each marker is searched from the previous value, so apiKey, attachment and error must appear
    // in this order.
    const Member attachment = member(trimmedBody, "attachment", apiKey.valueStart, false);
    if (attachment.valueStart == std::string_view::npos)
        return std::nullopt;
    const Member error = member(trimmedBody, "error", attachment.valueStart, false);
    if (error.valueStart == std::string_view::npos)
        return std::nullopt;
    // The error text is free text; program and project never hold these markers, so they are
    // searched from the end.
    const Member project = member(trimmedBody, "project", error.valueStart, true);
    if (project.valueStart == std::string_view::npos)
        return std::nullopt;
    const Member program = member(trimmedBody.substr(0, project.markerStart), "program", error.valueStart, true);
    if (program.valueStart == std::string_view::npos)
        return std::nullopt;

    constexpr std::string_view closing = "\" }";
    // The body must end in `" }`, placed after the start of project's value. The project value
    // then runs up to the closing and never has a negative length.
    if (trimmedBody.size() < project.valueStart + closing.size()
        || trimmedBody.substr(trimmedBody.size() - closing.size()) != closing)
        return std::nullopt;

    ErrorRecord record;
    const auto key = valueBetween(trimmedBody, apiKey, attachment.markerStart);
    const auto errorText = valueBetween(trimmedBody, error, program.markerStart);
    const auto programText = valueBetween(trimmedBody, program, project.markerStart);
    if (!key || !errorText || !programText)
        return std::nullopt;
    record.apiKey = *key;
    record.error = *errorText;
    record.program = *programText;
    record.project = std::string(
        trimmedBody.substr(project.valueStart, trimmedBody.size() - closing.size() - project.valueStart));
    return record;
}

} // namespace central
