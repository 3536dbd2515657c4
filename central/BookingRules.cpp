#include "BookingRules.h"

#include <cstdint>
#include <limits>

namespace central {
namespace {

constexpr long long kMaxBalance = std::numeric_limits<std::int32_t>::max();
constexpr long long kMinBalance = std::numeric_limits<std::int32_t>::min();

BookingDecision refuse(int code)
{
    BookingDecision d;
    d.refusal = code;
    return d;
}

// Cards that belong to a person; gift, company and master cards have no holder rules.
bool isPersonalCard(int cardType)
{
    return cardType == kLoyaltyCard || cardType == kDiscountCard || cardType == kPrepaidCard;
}

bool isExpired(const CardRecord &card, std::string_view today)
{
    // ISO dates compare as text; the expiry day itself is still valid.
    return !card.expiryDate.empty() && std::string_view(card.expiryDate) < today;
}

// Points for a purchase amount: whole reward units times the points per unit. Money projects and
// gift cards keep the value as it is, except an exact reward on a money project: that is the reward
// unit itself (a product scan sends the product's price as the value and its credit there).
long long addedValue(const BookingBlock &block, const CardRecord &card, const BookingPolicy &policy)
{
    if (card.cardType != kGiftCard && policy.currencyDisplay && (block.exactReward & 1) != 0 && block.rewardUnit > 0)
        return block.rewardUnit;
    if (card.cardType != kGiftCard && block.amountInCents && block.serverComputesReward && block.rewardUnit > 0
        && block.pointsPerUnit > 0 && !policy.currencyDisplay)
        return (block.value / block.rewardUnit) * block.pointsPerUnit;
    return block.value;
}

// The bakery bonus points of an add (the chip terminal writes the same to the chip).
long long bonusPoints(const BookingBlock &block, const BookingPolicy &policy)
{
    if (block.bonusA != 0)
        return kBonusAPoints;
    if (block.bonusB != 0 && policy.referralPercentage <= 0)
        return kBonusBPoints;
    return 0;
}

} // namespace

BookingDecision decideBooking(const BookingBlock &block, const CardRecord &card, const BookingPolicy &policy,
                              std::string_view today, long long transactionsToday)
{
    if (card.blacklisted || card.cardType == kMasterCard || isExpired(card, today))
        return refuse(Refusal::kNotAllowed);
    if (card.cardType == kGiftCard && policy.giftCardOrganisationRequired && card.organizationId >= 1
        && card.organizationId != policy.terminalOrganisationId)
        return refuse(Refusal::kNotAllowed);
    if (block.value < 0 || block.value > kMaxBookingValue)
        return refuse(Refusal::kSettings);
    if (block.value == 0)
        return refuse(Refusal::kNoBonus);
    if (policy.maxCardTransactionsPerDay > 0 && transactionsToday >= policy.maxCardTransactionsPerDay)
        return refuse(Refusal::kDailyLimit);
    const bool unregistered = card.customerId == 0 && isPersonalCard(card.cardType);
    if (unregistered && policy.allowedUnregisteredTransactions >= 0
        && card.transactionCount >= policy.allowedUnregisteredTransactions)
        return refuse(Refusal::kNotRegistered);

    BookingDecision d;
    if (block.add) {
        if (card.cardType == kCompanyCard)
            return refuse(Refusal::kNotAllowed);
        if (card.cardType == kGiftCard && card.balance == 0 && card.transactionCount > 0 && !policy.canReuseGiftCard)
            return refuse(Refusal::kNotAllowed);
        d.booked = addedValue(block, card, policy);
        if (d.booked <= 0)
            return refuse(Refusal::kNoBonus);
        if (card.cardType != kGiftCard)
            d.booked += bonusPoints(block, policy);
        d.newBalance = card.balance + d.booked;
        if (d.newBalance > kMaxBalance)
            return refuse(Refusal::kNotAllowed);
        if (block.amountInCents && card.cardType != kGiftCard)
            d.totalSumAdded = block.value;
        return d;
    }

    if (unregistered && policy.refuseUnregisteredRedemption)
        return refuse(Refusal::kUnregisteredRedemption);
    if (policy.checkTerminalBalance && block.balance != card.balance)
        return refuse(Refusal::kBalanceChanged);
    if (card.balance < block.value)
        return refuse(Refusal::kInsufficientBalance);
    if (card.balance < policy.requiredBalance)
        return refuse(Refusal::kRequiredBalance);
    d.booked = block.value;
    d.newBalance = card.balance - block.value;
    if (d.newBalance < kMinBalance)
        return refuse(Refusal::kNotAllowed);
    return d;
}

long long giftConversionValue(const BookingBlock &block, const BookingPolicy &policy)
{
    if (!block.amountInCents || block.rewardUnit <= 0 || (block.serverComputesReward && policy.currencyDisplay))
        return block.value;
    return (block.value / block.rewardUnit) * block.pointsPerUnit;
}

} // namespace central
