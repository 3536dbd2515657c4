// The service's reading of the three request tokens. Raw input meets every decoder; the same input
// taken as the hexadecimal body of a dated token is also sealed with its checksum, so that the
// fuzzer gets past the checksum into the date, unscrambling and card-split logic.
#include "FuzzSupport.h"

#include <Checksums.h>
#include <TokenDecoder.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const central::TokenDecoder decoder(fuzz::demoDeployment().scrambler);
    const std::string_view text = fuzz::textOf(data, size);

    (void)decoder.decodeSettings(text, fuzz::kSeedDay);
    (void)decoder.decodeBooking(text, fuzz::kSeedDay);

    const auto lookup = decoder.decodeCardLookup(text, fuzz::kSeedDay);
    const auto sealed = decoder.decodeCardLookup(std::string(text) + protocol::TokenChecksum(text), fuzz::kSeedDay);
    for (const auto *decoded : {&lookup, &sealed}) {
        if (!decoded->ok())
            continue;
        fuzz::require(!decoded->value.candidates.empty(), "a read lookup has a card key");
        for (const central::CardKey &key : decoded->value.candidates) {
            fuzz::require(key.cardNumber.size() >= 6, "card numbers have at least six digits");
            (void)key.number();
            (void)key.byNumber();
        }
    }
    return 0;
}
