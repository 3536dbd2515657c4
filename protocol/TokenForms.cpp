/*
 * Assembles request tokens from scrambled text, time stamps and checksums, and trims card codes
 * per terminal project. The forms differ in what is scrambled and where the checksum sits.
 * datedToken scrambles each field after a hex stamp, sealedBlock checksums the scrambled text, and
 * the stamped blocks first insert BlockChecksum into the plain block.
 */
#include "TokenForms.h"

#include "Checksums.h"

#include <ProjectCodeList.h>

namespace protocol {

std::string datedToken(const Scrambler &scrambler, const Timestamp &now, const std::vector<std::string> &fields)
{
    std::string token = dateHexStamp(now) + timeHexStamp(now);
    for (const std::string &field : fields)
        token += scrambler.Scramble(field);
    // The checksum also covers the twelve stamp characters, so it has to be appended last.
    token += TokenChecksum(token);
    return token;
}

std::string sealedBlock(const Scrambler &scrambler, std::string_view block)
{
    std::string scrambled = scrambler.Scramble(block);
    scrambled += TokenChecksum(scrambled);
    return scrambled;
}

std::string blockWithChecksum(std::string_view block)
{
    const std::string checksum = BlockChecksum(block);
    // A block shorter than ten characters gets the checksum at its end; "ABCDEFGHIJKL" becomes
    // "ABCDEFGHIJ" + checksum + "KL".
    const std::size_t head = block.size() < 10 ? block.size() : 10;
    std::string out(block.substr(0, head));
    out += checksum;
    out.append(block.substr(head));
    return out;
}

std::string settingsStampedBlock(const Scrambler &scrambler, const Timestamp &now, std::string_view block)
{
    // Here the stamp stays readable, outside the scrambled part, unlike in bookingStampedBlock.
    return formatYyyymmddhhnnss(now) + scrambler.Scramble(blockWithChecksum(block));
}

std::string bookingStampedBlock(const Scrambler &scrambler, const Timestamp &now, std::string_view block)
{
    return scrambler.Scramble(formatYymmddhhnnss(now) + blockWithChecksum(block));
}

std::string bareBlock(const Scrambler &scrambler, std::string_view block)
{
    return scrambler.Scramble(block);
}

namespace {

// The projects whose card codes the card service receives cut short.
struct CardCodeTrim {
    std::string_view projectCode;
    std::string (*trim)(std::string_view cardCode);
};

constexpr CardCodeTrim kCardCodeTrims[] = {
    {"300043",
     [](std::string_view cardCode) {
         if (cardCode == kNoCardCode)
             return std::string(cardCode);
         // The no-card value passes whole. Any other code loses its first character and keeps at
         // most ten, and an empty code stays empty.
         return std::string(cardCode.substr(cardCode.empty() ? 0 : 1, 10));
     }},
    {"900404",
     [](std::string_view cardCode) {
         // Drops three leading characters and keeps at most ten: "12345678901234" becomes
         // "4567890123", and three characters or fewer give an empty code.
         return std::string(cardCode.size() > 3 ? cardCode.substr(3, 10) : std::string_view{});
     }},
};

} // namespace

std::string trimCardCodeForProject(std::string_view terminalProjectCode, std::string_view cardCode)
{
    // The first row whose code matches wins; a terminal project without a row sends the code
    // unchanged.
    for (const CardCodeTrim &row : kCardCodeTrims)
        if (row.projectCode == terminalProjectCode)
            return row.trim(cardCode);
    return std::string(cardCode);
}

std::vector<std::string_view> cardCodeTrimmingCodes()
{
    return projects::projectCodesOf(kCardCodeTrims, &CardCodeTrim::projectCode);
}

std::string cardLookupToken(const Scrambler &scrambler, const Timestamp &now, std::string_view terminalProjectCode,
                            std::string_view lookupProjectCode, std::string_view cardNumber,
                            std::string_view cardCode)
{
    return datedToken(scrambler, now,
                      {std::string(lookupProjectCode), trimCardCodeForProject(terminalProjectCode, cardCode),
                       zeroFill(cardNumber, 6)});
}

} // namespace protocol
