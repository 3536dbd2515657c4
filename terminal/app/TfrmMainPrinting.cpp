// The main window's card printing: the card printing component for projects with a card
// printer, the print and printer settings buttons, and the customer panel's print-out.
#include "TfrmMain.h"

#include <CardPrinterTexts.h>
#include <CustomerPanel.h>
#include <PanelForm.h>
#include <SystemPrinters.h>
#include <TfrmPrinter.h>
#include <TfrmThermalPrinter.h>
#include <Trace.h>

#include <QLayout>
#include <QToolButton>

namespace terminal {

void TfrmMain::buildPrinting()
{
    m_btnPrint = new QToolButton(m_footer);
    m_btnPrint->setObjectName(QStringLiteral("btnPrint"));
    m_btnPrint->setText(QString::fromUtf16(devices::kPrintCardCaption));
    m_btnPrint->setFocusPolicy(Qt::NoFocus);
    m_btnPrint->setFixedHeight(36);
    m_btnPrinterSettings = new QToolButton(m_footer);
    m_btnPrinterSettings->setObjectName(QStringLiteral("btnPrinterSettings"));
    m_btnPrinterSettings->setText(QStringLiteral("\u2699"));
    m_btnPrinterSettings->setToolTip(QString::fromUtf16(devices::kPrinterSettingsHint));
    m_btnPrinterSettings->setFocusPolicy(Qt::NoFocus);
    m_btnPrinterSettings->setFixedSize(40, 36);
    if (auto *layout = qobject_cast<QBoxLayout *>(m_footer->layout())) {
        // Beside the other buttons, ahead of the stretch.
        const int at = layout->indexOf(m_btnSwitchCardType) + 1;
        layout->insertWidget(at, m_btnPrinterSettings);
        layout->insertWidget(at + 1, m_btnPrint);
    }
    connect(m_btnPrint, &QToolButton::clicked, this, &TfrmMain::printCardClicked);
    connect(m_btnPrinterSettings, &QToolButton::clicked, this, [this] {
        if (m_cardPrinter)
            m_cardPrinter->showSettings(this);
    });
    connect(m_pnlCustomer, &CustomerPanel::printCustomerClicked, this, &TfrmMain::printCustomerData);
    if (auto *printCustomer = m_pnlCustomer->findChild<QWidget *>(QStringLiteral("btnPrintCustomer")))
        printCustomer->setToolTip(QString::fromUtf16(devices::kPrintCustomerHint));

    const bool cardPrinter = m_settings.hascardprinter;
    m_btnPrint->setVisible(cardPrinter);
    m_btnPrinterSettings->setVisible(cardPrinter);
    if (cardPrinter)
        cardPrinterComponent();
}

devices::TfrmPrinter &TfrmMain::cardPrinterComponent()
{
    if (!m_cardPrinter) {
        protocol::Trace("TfrmPrinter.Create");
        m_cardPrinter = std::make_unique<devices::TfrmPrinter>(
            devices::CardPrinterSetup{m_env.folder, m_settings.ProjectCode, m_settings.printer, m_settings.LanguageId},
            m_env.printers);
        if (m_env.printCommands)
            m_cardPrinter->setCommandRunner(m_env.printCommands);
    }
    return *m_cardPrinter;
}

std::optional<QString> TfrmMain::chooseOfficePrinter()
{
    const QStringList installed = m_env.printers ? m_env.printers->printerNames()
                                                 : devices::QtPrinterCatalog().printerNames();
    return devices::chooseReceiptPrinter(installed, m_env.folder, m_settings.printer);
}

void TfrmMain::printCardClicked()
{
    if (!m_cardPrinter || !m_pnlCustomer || m_pnlCustomer->isHidden())
        return;
    const customers::CustomerForm form = customers::readCustomerForm(*m_pnlCustomer, m_settings);
    const customers::ExtraEntry &extra = form.extras.front();
    m_cardPrinter->printHolderCard({form.firstName, form.firstLetters, form.nameAdd, form.sirName, form.genderIndex},
                                   form.reference, extra.listShown ? extra.listText : extra.text,
                                   [this] { return chooseOfficePrinter(); });
}

void TfrmMain::printCustomerData()
{
    devices::TfrmPrinter &printer = cardPrinterComponent();
    if (printer.currentPrinter().isEmpty()) {
        const std::optional<QString> chosen = chooseOfficePrinter();
        if (!chosen)
            return;
        printer.setCurrentPrinter(*chosen);
    }
    printer.PrintCustomerData(m_pnlCustomer);
}

} // namespace terminal
