/*
 * Runs one product scan from a code to a confirmed booking. It fetches and reads the reply, checks
 * it against the direction and balance, optionally takes a typed price, then shows TfrmAutoProduct
 * modally; each failure or cancel returns nothing.
 */
#include "ProductScanFlow.h"

#include "TfrmAutoProduct.h"

#include <dialogs/ShowVeiled.h>
#include <frame/ModalResult.h>

namespace projects::partners {

std::optional<ProductBooking> runProductScan(const QString &code, bool add, long long balance,
                                             const ProductScanPorts &ports, bool &ended)
{
    // Starts false so the not-found and refused returns leave the scan field open.
    ended = false;
    const auto product = readProductReply(ports.fetch(code));
    if (!product) {
        ports.message(kProductNotFound);
        return std::nullopt;
    }
    ports.productFound(*product);
    const ProductDecision decision = decideProductBooking(*product, add, balance);
    if (decision.refusal) {
        ports.message(*decision.refusal);
        return std::nullopt;
    }
    // Set before the price keypad, so a cancelled price still counts as having reached
    // confirmation.
    ended = true;
    ProductBooking booking = decision.booking;
    if (booking.askPrice) {
        const auto typed = ports.askPrice(product->name);
        const auto priced = typed ? withTypedPrice(booking, *typed) : std::nullopt;
        if (!priced)
            return std::nullopt;
        booking = *priced;
    }
    ports.rewardUnit(booking.reward);
    TfrmAutoProduct dialog(product->name, ports.language, ports.parent);
    dialog.showTexts(productTexts(booking, ports.money));
    if (framework::ShowVeiled(&dialog) != framework::mrOk)
        return std::nullopt;
    return booking;
}

} // namespace projects::partners
