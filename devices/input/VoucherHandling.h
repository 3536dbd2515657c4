#pragma once

#include <QString>

namespace devices::input {

// Where scanned codes that are no card go: the voucher check and the voucher screen. This base is
// the terminal without voucher handling: no code is a voucher. The voucher feature derives from
// it and hands its object to the main window.
class VoucherHandling {
public:
    virtual ~VoucherHandling() = default;

    // True when the code is a voucher code.
    virtual bool isVoucher(const QString &code) const
    {
        Q_UNUSED(code);
        return false;
    }
    // Opens the voucher screen with the code; called only for codes isVoucher() accepted.
    virtual void handleVoucher(const QString &code) { Q_UNUSED(code); }
};

} // namespace devices::input
