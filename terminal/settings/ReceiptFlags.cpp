/*
 * Reads and writes the scrambled on/off values of the receipt section through the given scrambler.
 */
#include "ReceiptFlags.h"

namespace terminal {
namespace {

bool flag(const SettingsFile &file, const protocol::Scrambler &scrambler, std::string_view key, bool absent)
{
    // A missing key gives the flag's default; a present key that does not unscramble to "1" is
    // off.
    const auto stored = file.iniValue(kReceiptSection, key);
    if (!stored)
        return absent;
    return scrambler.Unscramble(*stored) == "1";
}

} // namespace

ReceiptFlags readReceiptFlags(const SettingsFile &file, const protocol::Scrambler &scrambler)
{
    ReceiptFlags flags;
    flags.VAT = flag(file, scrambler, "VAT", false);
    flags.Ticketlogo = flag(file, scrambler, "Ticketlogo", false);
    flags.ShowAmount = flag(file, scrambler, "ShowAmount", true);
    return flags;
}

WriteResult writeReceiptFlag(SettingsFile &file, const protocol::Scrambler &scrambler, std::string_view key, bool on)
{
    // Writes Scramble("1") or Scramble("0"), the forms readReceiptFlags reads back, and hands the
    // file's write result to the caller.
    return file.writeValue(kReceiptSection, key, scrambler.Scramble(on ? "1" : "0"));
}

} // namespace terminal
