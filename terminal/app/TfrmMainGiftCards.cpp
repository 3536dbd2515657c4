// The main window's vouchers, gift card conversion (btnConvertGiftCard on the transaction form)
// and card transfer after a chip card's lookup. The work is in transactions/cards
// (CardsController); the window only lends it its screen.
#include "TfrmMain.h"

#include <CardsController.h>
#include <TfrmTransact.h>

#include <ChipCardReader.h>
#include <dialogs/TPDialog.h>

#include <QLineEdit>

namespace terminal {
namespace {

constexpr int kDialogYes = 1;

} // namespace

class MainWindowCardsHost final : public transactions::cards::CardsHost {
public:
    explicit MainWindowCardsHost(TfrmMain &window) : m_w(window) {}

    const TerminalSettings &settings() const override { return m_w.m_settings; }
    // The card on screen is the one the inserted chip's lookup produced, not a card scanned while
    // a chip lies in the reader.
    bool cardReadFromChip() const override
    {
        return m_w.m_chipReader && m_w.m_chipReader->chipPresent() && m_w.m_flow && m_w.m_chipLookupCard
            && *m_w.m_chipLookupCard == m_w.m_flow->card().CardNumber;
    }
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
    void setMainStatus(const QString &text, bool red) override
    {
        m_w.setStatus(text, red ? TfrmMain::StatusColour::Red : TfrmMain::StatusColour::Navy);
    }
    void message(const QString &text) override { framework::TPDialog::Message(text, &m_w); }
    bool askYesNo(const QString &question) override
    {
        return framework::TPDialog::Question(question, &m_w) == kDialogYes;
    }
    void setPanelStatus(const QString &text) override { m_w.setTransactionFormStatus(text); }
    void showCardNumber(const QString &text) override { m_w.m_edtCardNumber->setText(text); }
    void voucherScreenShown(bool shown) override { m_w.m_screen.voucherScreenShown = shown; }
    QWidget *dialogParent() override { return &m_w; }

private:
    TfrmMain &m_w;
};

void TfrmMain::buildVouchersAndGiftCards(const StartupOutcome &outcome)
{
    if (!outcome.deployment || m_cards)
        return;
    m_cards = std::make_shared<transactions::cards::CardsController>(std::make_shared<MainWindowCardsHost>(*this),
                                                                     *outcome.deployment, outcome.client);
    setVoucherHandling(m_cards->vouchers());
    m_cards->attachTransactionForm(m_transact);
}

void TfrmMain::offerCardTransfer()
{
    if (m_cards && m_flow)
        m_cards->offerCardTransfer(m_flow->card().CardNumber);
}

bool TfrmMain::cardTransferOpen() const
{
    return m_cards && m_cards->transferDialogOpen();
}

} // namespace terminal
