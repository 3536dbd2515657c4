#pragma once

#include "Scrambler.h"
#include "Stamps.h"

#include <BookingBlock.h>
#include <TestSupport.h>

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
    long long giftCardType = 0;
    std::string company = "-1";
};

// The block exactly as the terminal builds it.
inline std::string blockText(const BlockSpec &s)
{
    transactions::BookingFields f;
    f.cardNumber = std::stoll(s.cardNumber);
    f.add = s.add;
    f.balance = s.balance;
    f.value = s.value;
    f.note = s.note;
    f.projectCode = s.project;
    f.terminalCode = s.terminal;
    f.rewardType = s.rewardType;
    f.pointsPerUnit = s.pointsPerUnit;
    f.rewardUnit = s.rewardUnit;
    f.requiredBalance = s.requiredBalance;
    f.employee = s.employee;
    f.cardType = s.cardType;
    f.customerId = s.customerId;
    f.amountInCents = s.amountInCents;
    f.parentCard = s.parentCard;
    f.serverComputesReward = s.serverComputesReward;
    f.giftCardType = s.giftCardType;
    f.company = s.company;
    f.giftValidDays = 365;
    return transactions::bookingBlock(f);
}

using protocol::testing::TempDir;

} // namespace central::testing
