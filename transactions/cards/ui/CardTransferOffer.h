#pragma once

#include "TfrmConvertCard.h"

#include <BarcodeHelper.h>
#include <CardsService.h>

#include <QPointer>

#include <memory>
#include <string>

namespace terminal {
struct TerminalSettings;
}

namespace transactions::cards {

// What the card transfer needs from the main window.
class TransferHost {
public:
    virtual ~TransferHost() = default;
    virtual const terminal::TerminalSettings &settings() const = 0;
    // The card of this lookup was read from a chip card.
    virtual bool cardReadFromChip() const = 0;
    // Pauses the keyboard hook; true when it was running (and is to be resumed).
    virtual bool pauseKeyboardHook() = 0;
    virtual void resumeKeyboardHook() = 0;
    virtual void lookupCard(const std::string &projectCode, const std::string &cardNumber,
                            const std::string &cardCode) = 0;
    virtual QWidget *dialogParent() = 0;
};

// OfferCardTransfer: after a chip card was looked up on a terminal with a card conversion type,
// the transfer of its account to a new barcode card (the partner programme's own dialog on its
// project).
class CardTransferOffer {
public:
    CardTransferOffer(std::shared_ptr<TransferHost> host, std::shared_ptr<const CardsService> service, terminal::BarcodeHelper codec);
    ~CardTransferOffer();

    void OfferCardTransfer(long long cardNumber);
    // A transfer dialog is open (the chip reader and the lookup ask).
    bool dialogOpen() const;

    // The organisation name the transfer sends.
    static std::string organisationOf(const terminal::TerminalSettings &settings);

private:
    TransferRequest requestFor(long long oldCard, const std::string &newCard) const;

    std::shared_ptr<TransferHost> m_host;
    std::shared_ptr<const CardsService> m_service;
    terminal::BarcodeHelper m_codec;
    QPointer<TfrmConvertCard> m_convert;
    QPointer<TfrmNewKolibriCard> m_partner;
};

} // namespace transactions::cards
