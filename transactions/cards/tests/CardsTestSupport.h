#pragma once

// The demo deployment's barcode keys and scrambler constants, as the seeded service and its
// deployment text use them.
#include <BarcodeHelper.h>
#include <RunningCentral.h>
#include <Scrambler.h>
#include <TestSupport.h>

#include <mutex>
#include <string>
#include <string_view>

namespace transactions::cards::testing {

inline terminal::BarcodeHelper::KeyTable keyTable(std::string_view digits)
{
    terminal::BarcodeHelper::KeyTable table{};
    for (std::size_t i = 0; i < table.size() && i < digits.size(); ++i) {
        const char c = digits[i];
        table[i] = c <= '9' ? c - '0' : c - 'A' + 10;
    }
    return table;
}

inline const terminal::BarcodeHelper::KeyTable kCardKey = keyTable("739150284617302958416029375184");
inline const terminal::BarcodeHelper::KeyTable kVoucherKey = keyTable("3A9F0C27E15B84D6F2A03C9E71B5D4");

inline terminal::BarcodeHelper demoCodec()
{
    return terminal::BarcodeHelper(kCardKey, kVoucherKey);
}

inline protocol::Scrambler demoScrambler()
{
    return protocol::Scrambler(central::testing::RunningCentral::kConstants);
}

// A local HTTP server that answers every GET with "ok" and keeps the last request's headers: for
// what a request carries on the wire.
class HeaderRecorder {
public:
    HeaderRecorder()
    {
        m_server.server().Get(".*", [this](const httplib::Request &request, httplib::Response &response) {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_headers = request.headers;
            response.set_content("ok", "text/plain");
        });
        m_server.start();
    }
    std::string host() const { return m_server.host(); }
    // The last request's value of `name`; empty when it had none.
    std::string header(const std::string &name) const
    {
        const std::lock_guard<std::mutex> guard(m_lock);
        const auto found = m_headers.find(name);
        return found == m_headers.end() ? std::string() : found->second;
    }

private:
    mutable std::mutex m_lock;
    httplib::Headers m_headers;
    protocol::testing::LocalServer m_server;
};

} // namespace transactions::cards::testing
