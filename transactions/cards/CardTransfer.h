#pragma once

#include <Scrambler.h>

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace transactions::cards {

// Moving a chip card's account to a new barcode card. Two forms: the chip-to-barcode transfer
// of terminals with a card conversion type, and the partner programme's transfer, which also
// carries the points typed in its dialog.
inline constexpr std::string_view kChipTransferPath = "/webservices/transfercard/transfercard5.dll/transfer";
inline constexpr std::string_view kPartnerTransferPath = "/webservices/transfercard/transfercard.dll/transfer";
inline constexpr std::string_view kPartnerConversionType = "2";
// Both transfers are GETs that name this content type, as the service's other calls do.
inline constexpr std::string_view kTransferContentType = "application/x-www-form-urlencoded";
// The most points the partner transfer carries: six digits. A card's 14-digit barcode scanned
// into the points field is no balance.
inline constexpr long long kMaxPartnerTransferPoints = 999'999;

struct TransferRequest {
    std::string oldCard;
    std::string newCard;
    std::string projectCode;
    std::string terminalCode;
    std::string conversionType;
    std::string organisation;           // single-byte text
    std::optional<std::string> balance; // the partner transfer's points
};

// The request's headers as "Name: value" lines: every name and value scrambled, except the
// checksum's value, BlockChecksum of old card, new card, project, terminal and organisation.
std::vector<std::string> transferHeaders(const TransferRequest &request, const protocol::Scrambler &scrambler);

// What a transfer dialog shows for a reply. The chip-to-barcode transfer names the failure by a
// code after the first "="; the partner transfer shows the reply itself. A failed request counts
// as an empty reply.
bool transferSucceeded(std::string_view reply);
// The points typed in the partner transfer's dialog: digits only, at most the maximum; nothing
// for any other text.
std::optional<long long> partnerTransferPoints(const QString &text);
QString chipTransferResult(std::string_view reply);
QString partnerTransferResult(std::string_view reply);

// The dialogs' fixed texts.
namespace transfertexts {
inline constexpr const char16_t *kScanBarcode = u"Scan barcode pas voor conversie";
inline constexpr const char16_t *kCancel = u"Annuleren";
inline constexpr const char16_t *kOk = u"Ok";
inline constexpr const char16_t *kBusy = u"Bezig met Conversie..";
inline constexpr const char16_t *kDone = u"Conversie is uitgevoerd!";
inline constexpr const char16_t *kFailed = u"Conversie mislukt! ";
inline constexpr const char16_t *kPartnerTitle = u"Chipkaart omzetten!";
inline constexpr const char16_t *kScanNewCard = u"Scan nieuwe pas";
inline constexpr const char16_t *kContinue = u"Doorgaan";
inline constexpr const char16_t *kClose = u"Sluiten";
inline constexpr const char16_t *kPoints = u"Punten";
inline constexpr const char16_t *kInvalidPoints = u"Ongeldig aantal punten (alleen cijfers, hoogstens 999999).";
// The new card's balance becomes the points and the old card's balance 0.
inline constexpr const char16_t *kConfirmZeroPoints =
    u"Weet u zeker dat u 0 punten wilt overzetten? Het saldo van de oude pas vervalt.";
// The request left but no reply came: the service may have moved the account. Scanning the card
// again asks once more; a transfer made already answers "ok".
inline constexpr const char16_t *kOutcomeUnknown =
    u"Geen antwoord van de server: of de conversie is uitgevoerd, is onbekend. Scan de nieuwe pas opnieuw.";
} // namespace transfertexts

} // namespace transactions::cards
