// The chip's memory as the reader returns it: the response bytes, turned into hexadecimal text
// as the terminal does, and the raw input read as such text. The memory card model takes the
// input as a command; the card the terminal reads from the memory, by project.
#include "FuzzSupport.h"

#include <ChipMemory.h>
#include <ChipProjectRules.h>
#include <MemoryCardModel.h>

namespace {

void check(const std::optional<devices::ChipMemory> &m)
{
    if (!m)
        return;
    fuzz::require(m->balanceAfter >= 0 && m->balanceAfter <= 0xFFFFFF, "a balance is three bytes");
    fuzz::require(m->balanceBefore >= 0 && m->balanceBefore <= 0xFFFFFF, "a balance is three bytes");
    fuzz::require(m->amount >= 0 && m->amount <= 0xFFFF, "the amount is two bytes");
    fuzz::require(m->cardNumber >= 0 && m->cardNumber <= 999999, "the card number is six digits");
    fuzz::require(m->projectCode.empty() || m->projectCode.size() == 6, "the project is six digits or none");
    fuzz::require(!m->expiry || m->expiry->ok(), "an expiry date is a real day");
    fuzz::require(!m->expiry || m->expiry->month() != std::chrono::February || m->expiry->day() != std::chrono::day{29},
                  "29 February reads as 1 March");
    fuzz::require(m->bytes.size() >= devices::chipaddress::kReadLength, "the image holds bytes 0-60");
    // The card a terminal reads from it, by the projects whose cards read differently.
    for (const char *project : {"220100", "900405", "080202", "880428"}) {
        const devices::ChipCard card = devices::chipCardOf(*m, project);
        fuzz::require(card.number >= 0 && card.balance >= 0, "a chip card's number and balance are never negative");
        fuzz::require(!(card.foreign && card.legacy), "a card is read one way");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const devices::ChipBytes bytes(data, data + size);
    const std::optional<devices::ChipMemory> fromBytes = devices::parseChipMemory(devices::hexFromBytes(bytes));
    const bool readable = size >= devices::chipaddress::kReadLength + 2 && data[size - 2] == 0x90 && data[size - 1] == 0;
    fuzz::require(fromBytes.has_value() == readable, "every successful read of bytes 0-60 parses");
    check(fromBytes);
    check(devices::parseChipMemory(fuzz::textOf(data, size)));

    devices::MemoryCardModel card(bytes, {0xA1, 0xB2, 0xC3});
    fuzz::require(card.answer(bytes).size() >= 2, "every command gets its status bytes");
    return 0;
}
