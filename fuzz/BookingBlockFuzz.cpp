// The booking block, the gift card conversion block and the settings block in plain text. Each is also stamped and scrambled the
// way the terminal sends it and must then read back exactly as the plain reading says.
#include "FuzzSupport.h"

#include <TokenDecoder.h>
#include <TokenForms.h>

namespace {

// Field-by-field equality of two booking blocks, used to compare the stamped reading with the
// plain one.
bool sameBlock(const central::BookingBlock &a, const central::BookingBlock &b)
{
    return a.cardNumber == b.cardNumber && a.add == b.add && a.balance == b.balance && a.value == b.value
        && a.note == b.note && a.projectCode == b.projectCode && a.terminalCode == b.terminalCode
        && a.customerId == b.customerId && a.company == b.company && a.contribution == b.contribution;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The decoder and the scrambler both come from the demo deployment, so the blocks stamped with
    // one are read with the other.
    static const central::TokenDecoder decoder(fuzz::demoDeployment().scrambler);
    const protocol::Scrambler scrambler = fuzz::demoScrambler();
    const std::string_view block = fuzz::textOf(data, size);

    const auto plain = central::parseBookingBlock(block);
    if (plain)
        fuzz::require(plain->cardNumber > 0, "a booking is for a card");
    // A gift card conversion's shorter block.
    if (const auto conversion = central::parseConversionBlock(block))
        fuzz::require(conversion->cardNumber > 0, "a conversion is for a card");
    // Takes up to 12 characters at offsets 0, 6, 12 and so on, below 40 and within the block.
    // Because cut never exceeds the size, substr does not throw, and cut equal to the size gives
    // paddedNumber an empty view.
    for (std::size_t cut = 0; cut <= block.size() && cut < 40; cut += 6)
        (void)central::paddedNumber(block.substr(cut, 12));

    // Longer blocks are skipped, because their stamped form would not fit within
    // kMaxBookingTokenLength.
    constexpr std::size_t kLongestBookingBlock = central::kMaxBookingTokenLength / 2 - 15;
    if (block.size() <= kLongestBookingBlock) {
        const auto sent = decoder.decodeBooking(protocol::bookingStampedBlock(scrambler, fuzz::kSeedDay, block),
                                                fuzz::kSeedDay);
        // The stamped route must accept exactly the blocks that the plain parser accepts and, when
        // it does, yield the same fields.
        fuzz::require(sent.ok() == plain.has_value(), "a sent booking reads as its plain block");
        if (plain)
            fuzz::require(sameBlock(sent.value, *plain), "a sent booking keeps its fields");
    }

    constexpr std::size_t kLongestSettingsBlock = (central::kMaxSettingsIdLength - 14) / 2 - 3;
    // At least 15 characters, so that the 9-character terminal code at 0 and the 6-character
    // project code at 9 both exist; the upper bound keeps the stamped id within
    // kMaxSettingsIdLength.
    if (block.size() >= 15 && block.size() <= kLongestSettingsBlock) {
        const auto sent = decoder.decodeSettings(protocol::settingsStampedBlock(scrambler, fuzz::kSeedDay, block),
                                                 fuzz::kSeedDay);
        // Unlike a booking, every settings block in range must decode, whatever characters it
        // holds.
        fuzz::require(sent.ok(), "every settings block the terminal sends reads");
        fuzz::require(sent.value.terminalCode == block.substr(0, 9) && sent.value.projectCode == block.substr(9, 6),
                      "the settings block keeps its codes");
    }
    return 0;
}
