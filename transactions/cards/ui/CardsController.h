#pragma once

#include "CardTransferOffer.h"
#include "VoucherScreen.h"

#include <GiftConversionFlow.h>

#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <string>

namespace protocol {
struct ClientOptions;
struct DeploymentConfig;
} // namespace protocol

namespace transactions {
class TfrmTransact;
}

namespace transactions::cards {

// What vouchers, the gift card conversion and the card transfer need of the main window. The
// voucher screen's project, terminal and language are the settings'.
class CardsHost : public VoucherHost, public TransferHost {
public:
    std::string projectCode() const final;
    std::string terminalCode() const final;
    int language() const final;

    // The framework's Yes/No dialog; true for Yes.
    virtual bool askYesNo(const QString &question) = 0;
    // The transaction form's status line.
    virtual void setPanelStatus(const QString &text) = 0;
    // The main form's card field (edtCardNumber).
    virtual void showCardNumber(const QString &text) = 0;
};

// Vouchers, the gift card conversion and the card transfer of a terminal over one cards service:
// the scan dispatch's voucher screen, the transaction form's btnConvertGiftCard and the transfer
// offered after a chip card's lookup.
class CardsController final : private ConversionScreen {
public:
    CardsController(std::shared_ptr<CardsHost> host, const protocol::DeploymentConfig &deployment,
                    const protocol::ClientOptions &client);
    ~CardsController() override;
    CardsController(const CardsController &) = delete;
    CardsController &operator=(const CardsController &) = delete;

    std::shared_ptr<VoucherScreen> vouchers() const { return m_vouchers; }
    // With a transaction form its conversion button converts and chip cards are offered the
    // transfer; without one neither is.
    void attachTransactionForm(TfrmTransact *form);
    // The conversion of the request on the form, with the value its entry shows at this moment.
    void btnConvertGiftCardClick();
    void offerCardTransfer(long long cardNumber);
    bool transferDialogOpen() const;

private:
    // ConversionScreen
    bool askYesNo(const QString &question) override;
    void setMainStatus(const QString &text, bool red) override;
    void setPanelStatus(const QString &text) override;
    void resetAfterConversion() override;
    void lookupAgain(long long cardNumber) override;

    std::shared_ptr<CardsHost> m_host;
    std::shared_ptr<const CardsService> m_service;
    terminal::BarcodeHelper m_codec;
    std::shared_ptr<VoucherScreen> m_vouchers;
    std::unique_ptr<CardTransferOffer> m_transfer;
    QPointer<TfrmTransact> m_form;
    QMetaObject::Connection m_convertClicked;
};

} // namespace transactions::cards
