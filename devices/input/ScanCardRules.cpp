/*
 * Accepts a read as a card code only when its trimmed text has exactly kScanCardLength characters;
 * development test cards, read from the environment, pass the same check.
 */
#include "ScanCardRules.h"

#include <QtGlobal>

namespace devices::input {

std::optional<QString> scannedCardCode(const QString &fieldText)
{
    const QString code = fieldText.trimmed();
    if (code.size() != kScanCardLength)
        return std::nullopt;
    return code;
}

std::optional<QString> developmentTestCard(bool second)
{
    if (!qEnvironmentVariableIsSet("STAMPWISE_DEVELOPMENT"))
        return std::nullopt;
    return scannedCardCode(qEnvironmentVariable(second ? "STAMPWISE_TEST_CARD_2" : "STAMPWISE_TEST_CARD"));
}

} // namespace devices::input
