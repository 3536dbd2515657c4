#pragma once

#include <QString>

#include <optional>

namespace devices::input {

constexpr int kScanCardLength = 14;
constexpr int kScanTimerInterval = 300; // ms

// The scan card dialog's read: the field's text without surrounding blanks when it is exactly
// 14 characters; nothing for a shorter or longer read (the dialog then waits for the next one).
std::optional<QString> scannedCardCode(const QString &fieldText);

// The developer workstation's test card of the scan card dialog (the first, or the second when
// the caller asks for it): $STAMPWISE_TEST_CARD or $STAMPWISE_TEST_CARD_2, offered only while
// $STAMPWISE_DEVELOPMENT is set and the code is 14 characters long.
std::optional<QString> developmentTestCard(bool second);

} // namespace devices::input
