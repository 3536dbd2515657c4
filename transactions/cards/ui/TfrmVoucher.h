#pragma once

#include "VoucherView.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;

namespace transactions::cards {

// The voucher dialog: the voucher's page in WebBrowser1 inside Panel, btnRedeem and
// btnCancelData; after a redemption the result shows in pnlResult (lblResult) for five seconds
// (TimerClose), then the dialog closes.
class TfrmVoucher : public QDialog {
    Q_OBJECT

public:
    static constexpr int kCloseAfterMs = 5000;
    static constexpr QSize kBrowserSize{350, 350};

    // `redeem` books the voucher and returns the result line's text (nothing keeps it).
    using Redeem = std::function<std::optional<QString>(long long number)>;

    TfrmVoucher(VoucherView *view, Redeem redeem, QWidget *parent = nullptr);

    void applyLanguage(int language);
    // Shows the dialog with the voucher's page (a whole document).
    void showVoucher(long long number, const QString &document);
    long long voucherNumber() const { return m_voucherNumber; }
    VoucherView *view() const { return m_view; }

    void btnRedeemClick();
    void btnCancelDataClick();

private:
    void TimerCloseTimer();

    Redeem m_redeem;
    long long m_voucherNumber = -1;
    QWidget *m_Panel = nullptr;
    VoucherView *m_view = nullptr;
    QPushButton *m_btnRedeem = nullptr;
    QPushButton *m_btnCancelData = nullptr;
    QWidget *m_pnlResult = nullptr;
    QLabel *m_lblResult = nullptr;
    QTimer *m_TimerClose = nullptr;
};

} // namespace transactions::cards
