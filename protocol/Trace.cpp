#include "Trace.h"

#include "OwnerOnlyFile.h"

#include <mutex>

namespace protocol {
namespace {

struct TraceSettings {
    std::mutex mutex;
    std::string path;
    bool enabled = false;
    TimestampFormatter formatter;
};

TraceSettings &settings()
{
    static TraceSettings instance;
    return instance;
}

} // namespace

void configureTrace(std::string path, bool enabled, TimestampFormatter formatter)
{
    TraceSettings &s = settings();
    const std::lock_guard lock(s.mutex);
    s.path = std::move(path);
    s.enabled = enabled;
    s.formatter = formatter ? std::move(formatter) : TimestampFormatter(&formatDayMonthYearTime);
}

bool traceEnabled()
{
    TraceSettings &s = settings();
    const std::lock_guard lock(s.mutex);
    return s.enabled;
}

void Trace(std::string_view text) noexcept
{
    try {
        TraceSettings &s = settings();
        const std::lock_guard lock(s.mutex);
        if (!s.enabled || s.path.empty())
            return;
        std::string line = s.formatter(Timestamp::now());
        line += ' ';
        line.append(text);
        line += '\n';
        // Appending gives the same file as reading it whole and writing it back with one more line.
        // Requests and replies name cards and customers: the file is its owner's alone.
        writeOwnerOnly(s.path, line, WriteMode::Append);
    } catch (...) {
        // Tracing must never disturb the caller.
    }
}

} // namespace protocol
