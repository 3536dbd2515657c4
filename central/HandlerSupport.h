#pragma once

// Pieces every service handler shares: reading the request target and writing reply lines.
#include "Handlers.h"
#include "ReplyList.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace central {

inline std::string_view queryOf(std::string_view target)
{
    const std::size_t mark = target.find('?');
    return mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
}

// The value of `name` in the request's query, as sent (the terminal sends scrambled hex or digits).
inline std::optional<std::string_view> queryValue(std::string_view target, std::string_view name)
{
    std::string_view query = queryOf(target);
    while (!query.empty()) {
        const std::size_t end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name && pair[name.size()] == '=')
            return pair.substr(name.size() + 1);
        if (end == std::string_view::npos)
            break;
        query.remove_prefix(end + 1);
    }
    return std::nullopt;
}

// The value of the leading "id=" parameter, up to the next '&'.
inline std::string_view idOf(std::string_view target)
{
    std::string_view query = queryOf(target);
    if (query.substr(0, 3) != "id=")
        return {};
    query.remove_prefix(3);
    return query.substr(0, query.find('&'));
}

inline Reply lines(const std::vector<std::string> &replyLines)
{
    return {200, protocol::ReplyList(replyLines).text()};
}

inline Reply line(std::string text)
{
    return lines({std::move(text)});
}

inline Reply errorCode(int code)
{
    return line("ERROR=" + std::to_string(code));
}

// Runs a service's storage work; a failure is logged and answered with `failureReply`. A database
// that cannot be reached is answered with 503, which the terminal shows as no connection (and a
// booking as one whose outcome is unknown: it may have been committed before the line broke).
template <typename Work>
Reply CentralService::guarded(std::string_view failureReply, Work &&work) const
{
    try {
        return work();
    } catch (const StoreUnavailable &e) {
        std::fprintf(stderr, "stampcentral: database unavailable: %s\n", e.what());
        return {503, "database unavailable\r\n"};
    } catch (const std::exception &e) {
        std::fprintf(stderr, "stampcentral: storage failure: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "stampcentral: storage failure\n");
    }
    return line(std::string(failureReply));
}

} // namespace central
