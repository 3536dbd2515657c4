#pragma once

#include <ProductScan.h>

#include <QString>

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace projects::partners {

// What the product scan needs from the main window.
struct ProductScanPorts {
    // The product service's reply for the code; throws when the call fails.
    std::function<std::string(const QString &code)> fetch;
    // The keypad for a product without price: the typed text, nothing when cancelled.
    std::function<std::optional<QString>(const QString &productName)> askPrice;
    std::function<QString(long long cents)> money;
    std::function<void(const QString &text)> message;
    // A product was found: its id goes to the note, the booking's exact reward is switched on.
    std::function<void(const Product &product)> productFound;
    // The confirmation opens: the reward becomes the booking's reward unit.
    std::function<void(long long reward)> rewardUnit;
    QWidget *parent = nullptr;
    int language = 0;
};

// After ten digits in the scan field (edtScanProductKeyUp): the product service, the checks, the
// price on the keypad for a product without one, and TfrmAutoProduct. The booking to make when
// confirmed; nothing when the product is unknown, refused or the staff cancelled. `ended` tells
// whether the confirmation step was reached (the scan field then empties and hides).
std::optional<ProductBooking> runProductScan(const QString &code, bool add, long long balance,
                                             const ProductScanPorts &ports, bool &ended);

} // namespace projects::partners
