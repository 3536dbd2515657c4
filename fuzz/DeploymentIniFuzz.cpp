// Settings/Deployment.ini: the INI reading and the deployment's checks. A refusal always names the file.
#include "FuzzSupport.h"

#include <DeploymentConfig.h>
#include <IniFile.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);

    const protocol::IniFile ini = protocol::IniFile::parse(text);
    // Every parsed entry must have a key and be found again by its own section and key; anyValue
    // is called only so that it meets the same input.
    for (const protocol::IniFile::Entry &entry : ini.entries()) {
        fuzz::require(!entry.key.empty(), "an INI entry has a key");
        fuzz::require(ini.value(entry.section, entry.key).has_value(), "every entry can be looked up");
        (void)ini.anyValue(entry.key);
    }

    const auto result = protocol::parseDeploymentConfig(text, "Deployment.ini");
    if (const auto *error = std::get_if<protocol::DeploymentError>(&result)) {
        // rfind with position 0 only matches at the start, so this tests that the message begins
        // with the file name passed in.
        fuzz::require(error->message.rfind("Deployment.ini", 0) == 0, "a refusal names the file");
    } else {
        const auto &config = std::get<protocol::DeploymentConfig>(result);
        // Each accepted key is checked digit by digit, so a single value out of range anywhere
        // aborts the run.
        for (const int digit : config.cardKey)
            fuzz::require(digit >= 0 && digit <= 9, "card key digits are 0..9");
        for (const int digit : config.voucherKey)
            fuzz::require(digit >= 0 && digit <= 15, "voucher key digits are 0..15");
    }
    return 0;
}
