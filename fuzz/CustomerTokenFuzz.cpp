// The sealed blocks of the customer services (save, postcode, search, link, confirm, merge) and
// what is read from them. Raw input meets the decoders; the same input taken as the scrambled
// text is also sealed with its checksum, so that the fuzzer gets past the checksum.
#include "FuzzSupport.h"

#include <Checksums.h>
#include <CustomerRequests.h>
#include <TokenForms.h>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const protocol::Scrambler scrambler = fuzz::demoScrambler();
    const std::string_view text = fuzz::textOf(data, size);
    const std::string sealed = std::string(text) + protocol::TokenChecksum(text);
    for (const std::string_view token : {text, std::string_view(sealed)}) {
        const auto block = central::decodeSealedBlock(token, scrambler);
        if (block.ok() && std::none_of(token.begin(), token.end(), [](char c) { return c >= 'a' && c <= 'f'; }))
            fuzz::require(protocol::sealedBlock(scrambler, block.value) == token, "sealing inverts reading");
        if (block.ok()) {
            if (const auto postcode = central::parsePostcodeBlock(block.value))
                fuzz::require(postcode->postcode.size() == 6 && postcode->houseNumber > 0, "a postcode and a number");
            const auto project = central::leadingProject(block.value);
            for (const auto &[first, second] :
                 central::numberPairs(std::string_view(block.value).substr(std::min<std::size_t>(6, block.value.size()))))
                fuzz::require(first >= 0 && second >= 0, "numbers read from digits");
            (void)project;
        }
        const auto dated = central::decodeDatedSealedBlock(token, scrambler, fuzz::kSeedDay);
        if (dated.ok())
            fuzz::require(block.ok() && block.value.size() == dated.value.size() + 19, "the moment is cut off");
    }
    return 0;
}
