// The main window's voucher screen: scanned voucher codes go to it (the scan dispatch and the
// card data ask it first); the window lends it the status line, the message dialog and the
// slide state.
#include "TfrmMain.h"

#include <CardsService.h>
#include <VoucherScreen.h>

#include <DeploymentConfig.h>
#include <dialogs/TPDialog.h>

namespace terminal {

class MainWindowVoucherHost final : public transactions::cards::VoucherHost {
public:
    explicit MainWindowVoucherHost(TfrmMain &window) : m_w(window) {}

    std::string projectCode() const override { return m_w.m_settings.ProjectCode; }
    std::string terminalCode() const override { return m_w.m_settings.TerminalCode; }
    int language() const override { return m_w.m_settings.LanguageId; }
    void setMainStatus(const QString &text, bool red) override
    {
        m_w.setStatus(text, red ? TfrmMain::StatusColour::Red : TfrmMain::StatusColour::Navy);
    }
    void message(const QString &text) override { framework::TPDialog::Message(text, &m_w); }
    void voucherScreenShown(bool shown) override { m_w.m_screen.voucherScreenShown = shown; }
    QWidget *dialogParent() override { return &m_w; }

private:
    TfrmMain &m_w;
};

void TfrmMain::buildVouchers(const StartupOutcome &outcome)
{
    if (!outcome.deployment)
        return;
    const protocol::DeploymentConfig &deployment = *outcome.deployment;
    auto service = std::make_shared<const transactions::cards::CardsService>(
        transactions::cards::CardsService::fromDeployment(deployment, outcome.client,
                                                          m_settings.serviceTimeouts.lookupMs,
                                                          m_settings.serviceTimeouts.bookingMs));
    setVoucherHandling(std::make_shared<transactions::cards::VoucherScreen>(
        std::make_shared<MainWindowVoucherHost>(*this), std::move(service), BarcodeHelper::fromDeployment(deployment)));
}

} // namespace terminal
