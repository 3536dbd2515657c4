#pragma once

namespace terminal::mainloop {

// What the main loop's rules need to know about the screens that later features add. The
// features set these flags when their panels or dialogs open and close, then call
// TfrmMain::updateTimeoutTimer() where the time-out depends on them.
struct MainScreenState {
    bool cardInUse = false;                  // a chip card is being handled
    bool customerPanelShown = false;
    bool giftCardPanelShown = false;
    bool cardHasCustomer = false;
    bool saveEnabled = false;                // the customer panel's save button
    bool newCustomerBeingTyped = false;      // barcode mode, surname enabled, save visible
    bool vehicleProductScreenOpen = false;
    bool scannerDialogShown = false;
    bool amountKeypadShown = false;
    bool voucherScreenShown = false;
    bool extendedSearchShown = false;
    bool transactionFormEmbedded = false;    // the transaction form sits in the main window
    bool loginDialogOpen = false;
    bool posReceiverOn = false;              // the point-of-sale amount receiver
    bool cameraReaderInUse = false;
    bool productScanShown = false;           // the product-scan panel reads the keys itself
};

} // namespace terminal::mainloop
