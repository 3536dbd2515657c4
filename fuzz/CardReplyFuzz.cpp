// A card reply read into the card record, under each way the terminal may read it.
#include "FuzzSupport.h"

#include <CardRecord.h>

#include <array>

namespace {

// Fills one reading configuration field by field; the project string is moved in.
terminal::CardReadOptions options(int language, bool entrance, bool parentAccount, bool yearVisits,
                                  std::optional<int> chipBalance, std::string project)
{
    terminal::CardReadOptions o;
    o.language = language;
    o.entrance = entrance;
    o.useParentAccount = parentAccount;
    o.readYearVisits = yearVisits;
    o.chipBalance = chipBalance;
    o.projectCode = std::move(project);
    return o;
}

// Four readings that vary language, entrance, parent account, year visits, chip balance and
// project, so each input meets every one of these combinations.
const std::array<terminal::CardReadOptions, 4> kReadings = {
    options(1, false, false, false, std::nullopt, "220100"),
    options(2, true, true, true, std::nullopt, "021119"),
    options(3, false, true, false, 500, "220100"),
    options(0, false, false, false, 500, "120212"),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const protocol::ReplyList reply = protocol::ParseReply(fuzz::textOf(data, size));
    const protocol::Scrambler scrambler = fuzz::demoScrambler();
    // Every reading runs on the same parsed reply. The calls that follow only exercise the record
    // produced, and the birth date is parsed only when a customer was read.
    for (const terminal::CardReadOptions &reading : kReadings) {
        const terminal::CardRecord card = terminal::readCardRecord(reply, scrambler, reading, terminal::kMasterCard);
        (void)card.effectiveType(true);
        (void)terminal::holderName(card);
        if (card.customer)
            (void)terminal::parseDayMonthYear(card.customer->birthDate);
    }
    return 0;
}
