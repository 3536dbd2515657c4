#include "RecordedBookings.h"

#include "Database.h"

namespace central::testing {

std::vector<BookingBlock> recordedBookings(const RunningCentral &central)
{
    Database db(central.databasePath());
    Statement rows = db.prepare("SELECT request_token FROM transactions ORDER BY id");
    const TokenDecoder decoder(RunningCentral::kConstants);
    std::vector<BookingBlock> bookings;
    while (rows.step())
        bookings.push_back(decoder.decodeBooking(rows.text(0), protocol::Timestamp::now()).value);
    return bookings;
}

} // namespace central::testing
