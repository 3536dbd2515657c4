/*
 * Reads the [Login] section of the deployment file into LoginSecrets, checking each key's form and
 * stopping at the first bad one. The error message names the file, section and key. An empty or
 * missing key leaves its way of logging in off: no PIN table, no hash, or a number of 0.
 * parsePinTable splits the table text at commas and requires exactly 100 values from 1 to 254.
 */
#include "LoginSecrets.h"

#include "SecretHash.h"

#include <ReplyList.h>

#include <string_view>

namespace customers {
namespace {

constexpr std::string_view kSection = "Login";

std::optional<PinTable> parsePinTable(std::string_view text)
{
    PinTable table{};
    std::size_t count = 0;
    while (true) {
        const std::size_t comma = text.find(',');
        const auto value = protocol::readInt(text.substr(0, comma), protocol::IntRange{1, 254});
        // Checking count before storing refuses a 101st value instead of writing past the table. A
        // value out of range, or text that readInt does not read, fails the whole table.
        if (!value || count == table.size())
            return std::nullopt;
        table[count++] = static_cast<std::uint8_t>(*value);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    // Fewer than 100 values also give nothing, for example a list that stops at 99.
    return count == table.size() ? std::optional<PinTable>(table) : std::nullopt;
}

} // namespace

std::variant<LoginSecrets, LoginSecretsError> readLoginSecrets(const protocol::IniFile &deployment,
                                                               const std::string &pathForMessages)
{
    const auto fail = [&](std::string_view key, std::string_view what) {
        // A bad PinTable thus reads as the path, then ": [Login] PinTable ", then the reason.
        return LoginSecretsError{pathForMessages + ": [" + std::string(kSection) + "] " + std::string(key) + " "
                                 + std::string(what)};
    };
    const auto value = [&](std::string_view key) { return deployment.value(kSection, key).value_or(std::string()); };
    const auto number = [&](std::string_view key) -> std::optional<long long> {
        const std::string text = value(key);
        // An empty value switches that log-in way off and reads as 0. Anything else must be a
        // number from 1 to kMaxEmployeeNumber, or nothing is returned and the caller fails.
        if (text.empty())
            return 0;
        const auto read = protocol::readInt(text, protocol::IntRange{1, kMaxEmployeeNumber});
        return read ? std::optional<long long>(*read) : std::nullopt;
    };

    LoginSecrets secrets;
    if (const std::string table = value("PinTable"); !table.empty()) {
        secrets.pinTable = parsePinTable(table);
        if (!secrets.pinTable)
            return fail("PinTable", "must be 100 numbers from 1 to 254, separated by commas");
    }
    // Both hash keys share one check through pointers into secrets. Each non-empty value must have
    // the form isSecretHash accepts, and an empty one leaves that way off.
    for (auto [key, hash] : {std::pair{std::string_view("TracePassword"), &secrets.tracePasswordHash},
                             std::pair{std::string_view("TechnicianPin"), &secrets.technicianPinHash}}) {
        *hash = value(key);
        if (!hash->empty() && !isSecretHash(*hash))
            return fail(key, "must be a hash written by stampwise --hash-secret");
    }
    // The number keys are read after the table and the hashes, so the message names the first bad
    // key in this order.
    const auto technician = number("TechnicianNumber");
    if (!technician)
        return fail("TechnicianNumber", "must be a number from 1 to 999999");
    secrets.technicianNumber = *technician;
    const auto diagnostic = number("DiagnosticEmployee");
    if (!diagnostic)
        return fail("DiagnosticEmployee", "must be a number from 1 to 999999");
    secrets.diagnosticEmployee = *diagnostic;
    return secrets;
}

} // namespace customers
