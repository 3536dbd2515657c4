#pragma once

#include "Scrambler.h"
#include "Stamps.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include <cstdlib>

namespace central::testing {

// Scrambler constants of the tests; any three values work as long as both sides use them.
inline constexpr protocol::ScramblerConstants kConstants{1846273u, 3141592653u, 271828u};

inline protocol::Timestamp fixedNow()
{
    return {2025, 3, 14, 10, 30, 15, 0};
}

inline protocol::Timestamp dayBefore(protocol::Timestamp t)
{
    t.day -= 1; // 13 March: good enough for the fixed day of the tests
    return t;
}

// The terminal's booking block: 26 fields, numbers left-padded with '0' to at least their width.
struct BlockSpec {
    std::string cardNumber = "100001";
    bool add = true;
    long long balance = 0;
    long long value = 0;
    std::string note;
    std::string project = "220100";
    std::string terminal = "SHOP00001";
    std::string rewardType = "1";
    long long pointsPerUnit = 1;
    long long rewardUnit = 100;
    long long requiredBalance = 0;
    long long employee = 0;
    int cardType = 1;
    long long customerId = 0;
    bool amountInCents = true;
    long long parentCard = 0;
    bool serverComputesReward = true;
    std::string company = "-1";
};

inline std::string padded(long long value, std::size_t width)
{
    return protocol::zeroFill(std::to_string(value), width);
}

inline std::string blockText(const BlockSpec &s)
{
    std::string note = s.note.size() < 32 ? std::string(32 - s.note.size(), ' ') + s.note : s.note.substr(0, 32);
    return protocol::zeroFill(s.cardNumber, 6) + (s.add ? "1" : "0") + padded(s.balance, 12) + padded(s.value, 12)
        + note + protocol::zeroFill(s.project, 6) + s.terminal + s.rewardType + padded(s.pointsPerUnit, 8)
        + padded(s.rewardUnit, 8) + padded(s.requiredBalance, 12) + padded(s.employee, 6)
        + std::to_string(s.cardType) + padded(s.customerId, 6) + (s.amountInCents ? "1" : "0")
        + padded(s.parentCard, 6) + "0" + "0" + "0" + (s.serverComputesReward ? "1" : "0") + "00" + "00" + "00"
        + protocol::zeroFill(s.company, 4) + "0365" + "0000";
}

// A fresh directory under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "central-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    std::string file(const std::string &name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

} // namespace central::testing
