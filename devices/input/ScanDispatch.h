#pragma once

#include "VoucherHandling.h"

#include <BarcodeHelper.h>
#include <CardInput.h>

#include <QString>

#include <string>

namespace devices::input {

// Codes of this length or shorter are dropped without a trace or a message.
constexpr int kShortestCode = 10;

// What a code collected from keys leads to (KeyInputTimerTimer).
struct ScanAction {
    enum class Kind {
        TooShort,         // 9 characters or fewer: dropped without a trace
        Ignore,           // nothing happens
        CardDataReceived, // CardDataReceived(code)
        LookupCard,       // LookupCard(lookup)
        ProjectInvalid,   // message box `message`; no call
        Voucher,          // voucher handling with `code`
    };

    Kind kind = Kind::Ignore;
    QString code{};
    terminal::CardLookupRequest lookup{};
    QString message{};

    bool operator==(const ScanAction &) const = default;
};

struct ScanContext {
    std::string projectCode; // the terminal's project
    int language = 1;
};

// The decision for a collected code. A 10-character code is card data (for 130131 the card number
// in its last six characters); longer codes are card barcodes of this project, looked up by
// number or by code as the project reads them, or voucher codes. A 14-digit barcode of another
// project shows the invalid-project message; anything else is ignored.
ScanAction dispatchScan(const QString &code, const ScanContext &context, const terminal::BarcodeHelper &barcodes,
                        const VoucherHandling &vouchers);

// "Project ongeldig", "Progetto non è valido", "Project is invalid" by language id.
QString projectInvalidMessage(int language);

} // namespace devices::input
