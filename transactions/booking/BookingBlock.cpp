/*
 * Builds the fixed-width text of one booking from BookingFields. Numbers are zero-padded with
 * protocol::zeroFill, flags become "1" or "0", and the note is right-aligned in 32 columns. The
 * fields are concatenated in order with no separators, so the service finds each field only by its
 * position.
 */
#include "BookingBlock.h"

#include <ReplyList.h>
#include <Stamps.h>

namespace transactions {
namespace {

std::string padded(long long value, std::size_t width)
{
    return protocol::zeroFill(value, width);
}

std::string flag(bool on)
{
    return on ? "1" : "0";
}

} // namespace

std::string bookingNoteField(const std::string &note)
{
    const std::string text = protocol::trimmed(note);
    // Example: "abc" becomes 29 blanks followed by "abc". A 40-character note is kept whole here
    // and then cut to its first 32 characters.
    const std::string field = text.size() < 32 ? std::string(32 - text.size(), ' ') + text : text;
    return field.substr(0, 32);
}

std::string bookingBlock(const BookingFields &f)
{
    // The order must match the service's field order. terminalCode, rewardType, cardType and
    // exactReward are added unpadded, so their length changes the length of the whole block.
    return padded(f.cardNumber, 6) + flag(f.add) + padded(f.balance, 12) + padded(f.value, 12)
        + bookingNoteField(f.note) + protocol::zeroFill(f.projectCode, 6) + f.terminalCode + f.rewardType
        + padded(f.pointsPerUnit, 8) + padded(f.rewardUnit, 8) + padded(f.requiredBalance, 12)
        + padded(f.employee, 6) + std::to_string(f.cardType) + padded(f.customerId, 6) + flag(f.amountInCents)
        + padded(f.parentCard, 6) + flag(f.organisationReward) + flag(f.rewardPerCustomer)
        + std::to_string(f.exactReward) + flag(f.serverComputesReward) + padded(f.bonusA, 2) + padded(f.bonusB, 2)
        + padded(f.giftCardType, 2) + protocol::zeroFill(f.company, 4) + padded(f.giftValidDays, 4)
        + padded(f.contribution, 4);
}

} // namespace transactions
