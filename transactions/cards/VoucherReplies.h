#pragma once

#include <Scrambler.h>

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace transactions::cards {

// Paths of the three voucher services; each parameter value goes through Scramble.
std::string voucherListPath(const protocol::Scrambler &scrambler, std::string_view projectCode, long long number);
std::string voucherScanPath(const protocol::Scrambler &scrambler, std::string_view projectCode, long long number);
// "t" is the terminal code read as an integer minus 100000000; the checksum is TokenChecksum of
// project code and voucher number, in the clear.
std::string redemptionPath(const protocol::Scrambler &scrambler, std::string_view projectCode, long long number,
                           std::string_view terminalCode);

// The voucher scan service's reason: the text of a root element "invalid", unscrambled. Nothing
// for any other reply (malformed, another root).
std::optional<std::string> voucherScanReason(std::string_view xml, const protocol::Scrambler &scrambler);

// The redemption reply "message;<status>;<value>" as the result line shows it; nothing for a
// reply of another form or an unknown status (the result line keeps its text).
std::optional<QString> redemptionResultText(std::string_view reply, int language);

} // namespace transactions::cards
