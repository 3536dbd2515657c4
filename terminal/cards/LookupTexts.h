#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace terminal::lookuptexts {

// The card lookup's own messages by language id. Functions returning std::optional give nothing
// for a language without a text of its own: the status line then keeps what it shows.

// Message box when a barcode names another project.
QString invalidProjectMessage(int language);
// Status line when the lookup's project is not the terminal's.
std::optional<QString> invalidProjectStatus(int language);
// Error reply 1003.
QString dateMismatchMessage(int language);
// Error replies 1006 and 1007; cardNumber as sent ("000000" when not known).
std::optional<QString> invalidCardStatus(int language, std::string_view cardNumber);
// Any other error reply.
QString errorCodeStatus(std::string_view code);
// A gift card after a master card: the message box text and the one-line status text.
QString giftAfterMasterMessage(int language);
QString giftAfterMasterStatus(int language);
// A gift card of another organisation; the organisation name follows.
std::optional<QString> giftCardNotValidAt(int language, const QString &organizationName);
// 130128: the card holder belongs to another organisation.
QString notRegisteredAt(const QString &welcomeLine, const QString &projectTitle);
QString cardExpired();
QString giftCardUsedUp();
QString giftCardNoTopUp();
// Loading panel while the card service is asked.
QString loadingText(int language);
// The service cannot be reached.
QString noConnectionMessage(int language);

} // namespace terminal::lookuptexts
