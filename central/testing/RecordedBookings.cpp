/*
 * Test helpers that open the running service's database file directly, each with a connection of
 * its own, to read back recorded bookings and card balances or to change a card's blocked flag.
 */
#include "RecordedBookings.h"

#include "Database.h"

namespace central::testing {

std::vector<BookingBlock> recordedBookings(const RunningCentral &central)
{
    Database db(central.databasePath());
    Statement rows = db.prepare("SELECT request_token FROM transactions ORDER BY id");
    const TokenDecoder decoder(RunningCentral::kConstants);
    std::vector<BookingBlock> bookings;
    // Each stored request token is decoded with the service's scrambler constants and the current
    // time; ordering by id gives oldest first.
    while (rows.step())
        bookings.push_back(decoder.decodeBooking(rows.text(0), protocol::Timestamp::now()).value);
    return bookings;
}

long long cardBalance(const RunningCentral &central, long long card)
{
    Database db(central.databasePath());
    Statement row = db.prepare("SELECT balance FROM cards WHERE card_number = ?1");
    row.bind(1, card);
    // -1 when no card row matches.
    return row.step() ? row.integer(0) : -1;
}

void setCardBlocked(const RunningCentral &central, long long card, bool blocked)
{
    Database db(central.databasePath());
    // The flag is stored as 1 or 0.
    db.prepare("UPDATE cards SET blacklisted = ?1 WHERE card_number = ?2").bind(1, blocked ? 1 : 0).bind(2, card).run();
}

} // namespace central::testing
