// The main window's card printing. The work is in devices/cardprinter (CardPrintingControl); the
// window lends it its footer, the customer panel and its entries, the printers and settings.
#include "TfrmMain.h"

#include <CardPrintingControl.h>
#include <CustomerPanel.h>
#include <PanelForm.h>

#include <QToolButton>

namespace terminal {
namespace {

devices::HolderCardData holderCard(const CustomerPanel &panel, const TerminalSettings &settings)
{
    const customers::CustomerForm form = customers::readCustomerForm(panel, settings);
    const customers::ExtraEntry &extra = form.extras.front();
    return {{form.firstName, form.firstLetters, form.nameAdd, form.sirName, form.genderIndex},
            form.reference,
            extra.listShown ? extra.listText : extra.text};
}

} // namespace

void TfrmMain::buildPrinting()
{
    m_printing = std::make_unique<devices::CardPrintingControl>(
        m_settings, devices::CardPrintingHost{m_env.folder, m_env.printers, m_env.printCommands, this, m_pnlCustomer,
                                              [this] { return holderCard(*m_pnlCustomer, m_settings); }});
    connect(m_pnlCustomer, &CustomerPanel::printCustomerClicked, this, [this] { m_printing->printCustomerData(); });
    m_printing->build(m_footer, m_btnSwitchCardType);
}

} // namespace terminal
