#pragma once

#include "BarcodeHelper.h"

#include <TokenForms.h>

#include <QString>

#include <optional>
#include <string>

namespace terminal {

inline constexpr std::string_view kUnknownCardNumber = "000000";

// The three inputs of one card lookup, as the token takes them (single-byte texts).
struct CardLookupRequest {
    std::string projectCode;
    std::string cardNumber = std::string(kUnknownCardNumber);
    std::string cardCode = std::string(protocol::kNoCardCode);

    bool operator==(const CardLookupRequest &) const = default;
};

// What the terminal knows when card data arrives.
struct CardInputContext {
    std::string projectCode; // the terminal's project; empty when it has none
    int barcodeType = 0;     // BARCODETYPE
    int language = 1;
    // The customer panel's save button is visible and enabled: a registration is being typed.
    bool registrationBeingTyped = false;
};

// The outcome of card data or of the checks before a lookup.
struct CardInputDecision {
    enum class Action {
        Ignore,         // nothing happens
        Lookup,         // LookupCard(request)
        MessageBox,     // show `text` in a message box (a barcode of another project); no call
        StatusRefusal,  // red status line `text` (when given), copied to the transaction form, "dialog"
    };

    Action action = Action::Ignore;
    CardLookupRequest request;
    std::optional<QString> text;
};

// Card data from a reader or the camera reader (after the voucher check and hiding the casino
// panel, which the main form does first). '#' and '*' are removed except for the projects that
// take the data as read. With BARCODETYPE 2 or 3 (or project 130131 and 14 characters) data of
// 14 decimal digits is decoded as a scrambled barcode; other data is looked up as a card code,
// because a wedge reader may still scan an ordinary card.
CardInputDecision CardDataReceived(const QString &data, const CardInputContext &context,
                                   const BarcodeHelper &barcodes);

// LookupCard's checks before the call: a registration being typed (021119, 021120) stops it; a
// 14-digit card code without card number is decoded (BARCODETYPE 2 or 3); the replacement
// projects; a lookup project other than the terminal's is refused (except for 080202).
// Returns Lookup with the request to send, or the refusal.
CardInputDecision prepareLookup(const CardLookupRequest &request, const CardInputContext &context,
                                const BarcodeHelper &barcodes);

// The hand-lookup fields: a card number above 0 gives the request (number zero-filled to 6, no card
// code, the project field's code); otherwise nothing is looked up.
std::optional<CardLookupRequest> handLookupRequest(const QString &projectField, const QString &cardNumberField);

} // namespace terminal
