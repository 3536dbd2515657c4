#pragma once

#include "TfrmVoucher.h"

#include <BarcodeHelper.h>
#include <CardsService.h>
#include <VoucherHandling.h>

#include <QPointer>
#include <QString>

#include <memory>
#include <string>

namespace transactions::cards {

// What the voucher screen needs from the main window.
class VoucherHost {
public:
    virtual ~VoucherHost() = default;
    virtual std::string projectCode() const = 0;
    virtual std::string terminalCode() const = 0;
    virtual int language() const = 0;
    // The main status line (lblStatus).
    virtual void setMainStatus(const QString &text, bool red) = 0;
    // The framework's message dialog.
    virtual void message(const QString &text) = 0;
    // While the voucher dialog shows, the main window does not slide down.
    virtual void voucherScreenShown(bool shown) = 0;
    virtual QWidget *dialogParent() = 0;
};

// The scan dispatch's voucher handling: the voucher test of a scanned code and ShowVoucher with
// its dialog, list, scan check and redemption.
class VoucherScreen final : public devices::input::VoucherHandling {
public:
    VoucherScreen(std::shared_ptr<VoucherHost> host, std::shared_ptr<const CardsService> service, terminal::BarcodeHelper codec);
    ~VoucherScreen() override;

    bool isVoucher(const QString &code) const override;
    void handleVoucher(const QString &code) override;

    // True when the voucher was found in the list and its dialog shows.
    bool ShowVoucher(const QString &code, const std::string &projectCode);
    // The dialog, once a voucher was looked up.
    TfrmVoucher *dialog() const { return m_dialog; }

private:
    TfrmVoucher *ensureDialog();
    void checkInvalidVoucher(long long number, const std::string &projectCode);
    std::optional<QString> redeem(long long number);

    std::shared_ptr<VoucherHost> m_host;
    std::shared_ptr<const CardsService> m_service;
    terminal::BarcodeHelper m_codec;
    QPointer<TfrmVoucher> m_dialog;
};

} // namespace transactions::cards
