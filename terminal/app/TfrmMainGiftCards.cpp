// The main window's gift card conversion (btnConvertGiftCard on the transaction form) and the
// card transfer offered after a chip card's lookup. The steps live in transactions/cards.
#include "TfrmMain.h"

#include <CardTransferOffer.h>
#include <CardsService.h>
#include <GiftConversionFlow.h>
#include <TfrmTransact.h>

#include <ChipCardReader.h>
#include <DeploymentConfig.h>
#include <ReplyList.h>
#include <Stamps.h>
#include <TokenForms.h>
#include <dialogs/TPDialog.h>

#include <QLineEdit>
#include <QPushButton>

namespace terminal {
namespace {

constexpr int kDialogYes = 1;

} // namespace

class MainWindowGiftCardHost final : public transactions::cards::TransferHost,
                                     public transactions::cards::ConversionScreen {
public:
    explicit MainWindowGiftCardHost(TfrmMain &window) : m_w(window) {}

    // TransferHost
    const TerminalSettings &settings() const override { return m_w.m_settings; }
    bool cardReadFromChip() const override { return m_w.m_chipReader && m_w.m_chipReader->chipPresent(); }
    bool pauseKeyboardHook() override
    {
        const bool running = m_w.keyboardHookRunning();
        if (running)
            m_w.stopKeyboardHook();
        return running;
    }
    void resumeKeyboardHook() override { m_w.startKeyboardHook(); }
    void lookupCard(const std::string &projectCode, const std::string &cardNumber,
                    const std::string &cardCode) override
    {
        if (m_w.m_flow)
            m_w.m_flow->LookupCard(projectCode, cardNumber, cardCode);
    }
    QWidget *dialogParent() override { return &m_w; }

    // ConversionScreen
    bool askYesNo(const QString &question) override
    {
        return framework::TPDialog::Question(question, &m_w) == kDialogYes;
    }
    void setMainStatus(const QString &text, bool red) override
    {
        m_w.setStatus(text, red ? TfrmMain::StatusColour::Red : TfrmMain::StatusColour::Navy);
    }
    void setPanelStatus(const QString &text) override { m_w.setTransactionFormStatus(text); }
    void resetAfterConversion() override
    {
        if (m_w.m_transact)
            m_w.m_transact->resetAfterConversion();
        m_w.setStatus(QString(), TfrmMain::StatusColour::Navy);
    }
    void lookupAgain(long long cardNumber) override
    {
        m_w.m_edtCardNumber->setText(QString::number(cardNumber));
        lookupCard(m_w.m_settings.ProjectCode, protocol::zeroFill(cardNumber, 6), std::string(protocol::kNoCardCode));
    }

private:
    TfrmMain &m_w;
};

void TfrmMain::buildGiftCards(const StartupOutcome &outcome)
{
    if (!outcome.deployment || !m_transact || m_cardTransfer)
        return;
    const protocol::DeploymentConfig &deployment = *outcome.deployment;
    m_giftCardHost = std::make_shared<MainWindowGiftCardHost>(*this);
    auto service = std::make_shared<const transactions::cards::CardsService>(
        transactions::cards::CardsService::fromDeployment(deployment, outcome.client,
                                                          m_settings.serviceTimeouts.lookupMs,
                                                          m_settings.serviceTimeouts.bookingMs));
    m_cardTransfer = std::make_shared<transactions::cards::CardTransferOffer>(
        m_giftCardHost, std::move(service), BarcodeHelper::fromDeployment(deployment));
    connect(m_transact->findChild<QPushButton *>(QStringLiteral("btnConvertGiftCard")), &QPushButton::clicked, this,
            &TfrmMain::btnConvertGiftCardClick);
}

void TfrmMain::btnConvertGiftCardClick()
{
    if (!m_transact || !m_giftCardHost)
        return;
    transactions::BookingRequest request = m_transact->currentRequest();
    // The value the entry shows at this moment, confirmed or not.
    request.enteredValue = m_transact->entry().value();
    const transactions::TransactEnvironment &env = m_transact->environment();
    transactions::cards::convertGiftCard(request, m_settings, *m_giftCardHost,
                                         {env.transport.get(), env.chip.get(), env.clock.get(), &env.scrambler,
                                          env.chipSecurityCode});
}

void TfrmMain::offerCardTransfer()
{
    if (m_cardTransfer && m_flow && !m_cardTransfer->dialogOpen())
        m_cardTransfer->OfferCardTransfer(m_flow->card().CardNumber);
}

bool TfrmMain::cardTransferOpen() const
{
    return m_cardTransfer && m_cardTransfer->dialogOpen();
}

} // namespace terminal
