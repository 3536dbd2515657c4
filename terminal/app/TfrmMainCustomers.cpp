// The main window's customer records: the customer search a master card opens, the panel's
// editor, card linking, the merge and referral buttons and the search from the programme image.
// Wiring only; the work is in customers/.
#include "TfrmMain.h"

#include <CustomerPanel.h>
#include <CustomerRecords.h>
#include <EditModeKeyboardButton.h>
#include <FreeStandingSearch.h>
#include <MasterCardSearch.h>

#include "OnScreenKeyboard.h"

#include <fade/TPFade.h>

#include <QPushButton>
#include <QToolButton>

namespace terminal {
namespace {

customers::CustomerService customerService(const StartupOutcome &outcome, const TerminalSettings &settings)
{
    return customers::CustomerService::fromDeployment(*outcome.deployment, outcome.client,
                                                      settings.serviceTimeouts.lookupMs,
                                                      settings.serviceTimeouts.bookingMs);
}

} // namespace

customers::SearchKeyboard TfrmMain::searchKeyboard()
{
    // The station's keyboard choice, as the keyboard button last left it; a form's choice stays.
    const auto make = [](QWidget *parent) {
        auto *keyboard = new OnScreenKeyboard(parent);
        // Its own hide key does what the form's keyboard button does.
        connect(keyboard, &OnScreenKeyboard::hideRequested, keyboard, [keyboard] {
            if (auto *button = keyboard->window()->findChild<QPushButton *>(QStringLiteral("btnKeyBoard")))
                button->click();
        });
        return keyboard;
    };
    return {make, m_keyboardChosen,
            [this](bool shown) { m_keyboardChosen = shown; }};
}

std::unique_ptr<CustomerSearch> TfrmMain::makeCustomerSearch(const StartupOutcome &outcome)
{
    return std::make_unique<customers::MasterCardSearch>(customerService(outcome, m_settings), this,
                                                         [this] { return searchKeyboard(); });
}

void TfrmMain::buildCustomerRecords(const StartupOutcome &outcome)
{
    customers::EditorHooks hooks;
    hooks.dataChanged = [this](bool changed) {
        auto *save = m_pnlCustomer->findChild<QPushButton *>(QStringLiteral("btnSave"));
        m_screen.saveEnabled = changed && save && !save->isHidden();
    };
    hooks.showKeyboard = [this] { showKeyboardIfChosen(); };
    hooks.editModeChanged = [this](bool on) { customers::showEditModeOnKeyboardButton(m_btnKeyboard, on); };
    hooks.newCustomerSaved = [this](const customers::CustomerForm &form) { return sendWelcomeMailIfDue(form); };
    // Merging and referrals read their second card with the scan card dialog.
    class ScanDialog final : public customers::SecondCardSource {
    public:
        explicit ScanDialog(TfrmMain &window) : m_window(window) {}
        std::optional<QString> cardFor(const QString &caption) override { return m_window.scanCard(caption); }

    private:
        TfrmMain &m_window;
    };
    m_customers = new customers::CustomerRecords(*m_pnlCustomer, *this, *m_flow, customerService(outcome, m_settings),
                                                 std::move(hooks), std::make_unique<ScanDialog>(*this), this);
    m_customers->setSearchKeyboard([this] { return searchKeyboard(); });
    new customers::FreeStandingSearch(m_imgLinden, customerService(outcome, m_settings), m_settings,
                                      [this] { return searchKeyboard(); }, this);
    buildAppData(outcome);

    m_customers->buildActionButtons(m_client);
}

void TfrmMain::placeCustomerButtons()
{
    if (m_customers)
        m_customers->placeActionButtons();
}

void TfrmMain::customersAfterLookup(const LookupDecision &decision)
{
    if (m_customers)
        m_customers->afterLookup(decision);
    appDataAfterLookup(decision);
}

void TfrmMain::setDataChanged(bool changed)
{
    if (m_customers)
        m_customers->editor().SetDataChanged(changed);
}

void TfrmMain::setCustomerEditMode(bool on)
{
    if (m_customers)
        m_customers->editor().SetEditMode(on);
}

} // namespace terminal
