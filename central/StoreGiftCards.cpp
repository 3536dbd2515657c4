// The store's gift card conversions and card transfers, and the voucher tables' schema.
#include "Store.h"

#include "BookingRules.h"
#include "Dates.h"

namespace central {
namespace {

// gift_conversions is keyed by the request token, so a resent conversion finds its earlier
// balance. card_transfers is keyed by the old card, so each old card has at most one transfer row.
// A voucher's redeemed_at stays '' while it is unused.
constexpr const char *kGiftCardSchema = R"(
CREATE TABLE IF NOT EXISTS gift_conversions (
  request_token TEXT PRIMARY KEY,
  card_number INTEGER NOT NULL,
  balance_after INTEGER NOT NULL,
  converted_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS card_transfers (
  old_card INTEGER PRIMARY KEY,
  new_card INTEGER NOT NULL,
  terminal TEXT NOT NULL,
  transferred_at TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS vouchers (
  number INTEGER PRIMARY KEY,
  project TEXT NOT NULL REFERENCES projects(code),
  code TEXT NOT NULL,
  page TEXT NOT NULL,
  points INTEGER NOT NULL,
  card_number INTEGER NOT NULL DEFAULT 0,
  valid_terminal INTEGER NOT NULL DEFAULT -1,
  redeemed_at TEXT NOT NULL DEFAULT '',
  redeemed_terminal INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS vouchers_by_project ON vouchers(project);
)";

} // namespace

void Store::createGiftCardSchema()
{
    m_db.exec(kGiftCardSchema);
}

// Checks run in this order: replay by token, then checkBlockCard, then card type and block, then
// value range. Only after all of them pass does the method update the card and record the token,
// and it commits both together.
ConversionOutcome Store::convertGiftCard(const BookingBlock &block, std::string_view requestToken,
                                         const protocol::Timestamp &now)
{
    Transaction transaction(m_db);
    m_db.lockKey(requestToken);
    {
        auto replay = m_db.prepare("SELECT balance_after FROM gift_conversions WHERE request_token = ?1");
        replay.bind(1, requestToken);
        // A resent request answers refusal 0 with the stored balance, before any check. The card,
        // now a loyalty card, would otherwise be refused as not a gift card.
        if (replay.step())
            return {0, replay.integer(0)};
    }
    std::optional<CardRecord> found;
    if (const int refusal = checkBlockCard(block, found))
        return {refusal, 0};
    if (found->cardType != kGiftCard || found->blacklisted)
        return {Refusal::kNotAllowed, 0};
    // A negative value, or one above kMaxBookingValue, is refused as kSettings before anything is
    // written.
    if (block.value < 0 || block.value > kMaxBookingValue)
        return {Refusal::kSettings, 0};
    // The value converts as a purchase does: the points a chip terminal has written to the chip.
    const long long newBalance = found->balance + giftConversionValue(block, policyFor(block.projectCode));
    // The card becomes a loyalty card, and its gift card type and expiry date are cleared.
    m_db.prepare("UPDATE cards SET card_type = ?2, balance = ?3, gift_card_type = 0, expiry_date = '' "
                 "WHERE card_number = ?1")
        .bind(1, block.cardNumber)
        .bind(2, static_cast<long long>(kLoyaltyCard))
        .bind(3, newBalance)
        .run();
    m_db.prepare("INSERT INTO gift_conversions (request_token, card_number, balance_after, converted_at) "
                 "VALUES (?1, ?2, ?3, ?4)")
        .bind(1, requestToken)
        .bind(2, block.cardNumber)
        .bind(3, newBalance)
        .bind(4, isoDateTime(now))
        .run();
    transaction.commit();
    return {0, newBalance};
}

// Returns the code of the first check that fails: terminal of project, balance range, earlier
// transfer, both cards in the project, blocked, new card unused. Writes happen only after all
// checks pass.
int Store::transferCard(const TransferOrder &order, const protocol::Timestamp &now)
{
    Transaction transaction(m_db);
    if (!terminalBelongsTo(order.terminalCode, order.projectCode))
        return TransferCode::kCommunication;
    // The partner transfer's balance replaces the new card's: a value no booking could make is
    // no balance (a barcode typed into the points field).
    if (order.balance && (*order.balance < 0 || *order.balance > kMaxBookingValue))
        return TransferCode::kCommunication;
    {
        auto done = m_db.prepare("SELECT new_card FROM card_transfers WHERE old_card = ?1");
        done.bind(1, order.oldCard);
        // This check comes before the card lookups because the old card is blocked after a
        // transfer. A repeat to the same new card answers kDone; a transfer to a different card
        // answers kAlreadyTransferred.
        if (done.step())
            return done.integer(0) == order.newCard ? TransferCode::kDone : TransferCode::kAlreadyTransferred;
    }
    const std::optional<CardRecord> oldCard = card(order.oldCard);
    if (!oldCard || oldCard->projectCode != order.projectCode)
        return TransferCode::kOldCardNotFound;
    const std::optional<CardRecord> newCard = card(order.newCard);
    if (!newCard || newCard->projectCode != order.projectCode)
        return TransferCode::kNewCardUnknown;
    if (oldCard->blacklisted || newCard->blacklisted)
        return TransferCode::kBlocked;
    // The new card must differ from the old one and must have no customer, no transactions and a
    // zero balance.
    if (order.newCard == order.oldCard || newCard->customerId != 0 || newCard->transactionCount > 0
        || newCard->balance != 0)
        return TransferCode::kNewCardLinked;

    // Example: with an old balance of 250, an order balance of 300 sets 300, and no order balance
    // keeps 250. The customer and counters move over unchanged.
    m_db.prepare("UPDATE cards SET customer_id = ?2, balance = ?3, transaction_count = ?4, total_sum = ?5, "
                 "first_transaction_date = ?6, last_transaction_date = ?7 WHERE card_number = ?1")
        .bind(1, order.newCard)
        .bind(2, oldCard->customerId)
        .bind(3, order.balance.value_or(oldCard->balance))
        .bind(4, oldCard->transactionCount)
        .bind(5, oldCard->totalSum)
        .bind(6, oldCard->firstTransactionDate)
        .bind(7, oldCard->lastTransactionDate)
        .run();
    // The old card is blocked and zeroed, and its note names the new card.
    m_db.prepare("UPDATE cards SET blacklisted = 1, balance = 0, card_note = ?2 WHERE card_number = ?1")
        .bind(1, order.oldCard)
        .bind(2, "Transferred to card " + std::to_string(order.newCard))
        .run();
    // This row lets a repeated transfer be answered by the earlier-transfer check.
    m_db.prepare("INSERT INTO card_transfers (old_card, new_card, terminal, transferred_at) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, order.oldCard)
        .bind(2, order.newCard)
        .bind(3, order.terminalCode)
        .bind(4, isoDateTime(now))
        .run();
    transaction.commit();
    return TransferCode::kDone;
}

} // namespace central
