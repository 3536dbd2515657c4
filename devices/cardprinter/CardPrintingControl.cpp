/*
 * Connects the main window to card printing. build adds the print and settings buttons to the
 * footer and, for card-printer projects, creates the TfrmPrinter component at once; otherwise
 * component creates it on first use. printCard reads the holder through the host and hands it to
 * the component with a fallback printer choice. printCustomerData picks an ordinary printer from
 * the catalog and the settings file before printing the panel.
 */
#include "CardPrintingControl.h"

#include "CardPrinterTexts.h"
#include "TfrmPrinter.h"

#include <CodePage.h>
#include <PrinterChoice.h>
#include <SystemPrinters.h>
#include <TfrmThermalPrinter.h>
#include <Trace.h>

#include <QLayout>
#include <QToolButton>

namespace devices {

CardPrintingControl::CardPrintingControl(const terminal::TerminalSettings &settings, CardPrintingHost host)
    : m_settings(settings), m_host(std::move(host))
{
}

CardPrintingControl::~CardPrintingControl() = default;

void CardPrintingControl::build(QWidget *footer, QWidget *after)
{
    m_btnPrint = new QToolButton(footer);
    m_btnPrint->setObjectName(QStringLiteral("btnPrint"));
    m_btnPrint->setText(QString::fromUtf16(kPrintCardCaption));
    m_btnPrint->setFocusPolicy(Qt::NoFocus);
    m_btnPrint->setFixedHeight(36);
    m_btnPrinterSettings = new QToolButton(footer);
    m_btnPrinterSettings->setObjectName(QStringLiteral("btnPrinterSettings"));
    m_btnPrinterSettings->setText(QStringLiteral("\u2699"));
    m_btnPrinterSettings->setToolTip(QString::fromUtf16(kPrinterSettingsHint));
    m_btnPrinterSettings->setFocusPolicy(Qt::NoFocus);
    m_btnPrinterSettings->setFixedSize(40, 36);
    // When the footer's layout is not a box layout, the buttons are made but not placed. If
    // `after` is not in the layout, indexOf gives -1 and the buttons go first.
    if (auto *layout = qobject_cast<QBoxLayout *>(footer->layout())) {
        // Beside the other buttons, ahead of the stretch.
        const int at = layout->indexOf(after) + 1;
        layout->insertWidget(at, m_btnPrinterSettings);
        layout->insertWidget(at + 1, m_btnPrint);
    }
    // The button is the connection's context, so the lambda is dropped when the button is
    // destroyed.
    QObject::connect(m_btnPrint, &QToolButton::clicked, m_btnPrint, [this] { printCard(); });
    QObject::connect(m_btnPrinterSettings, &QToolButton::clicked, m_btnPrinterSettings, [this] {
        // Without a component the settings button does nothing; it is only shown when build
        // created one.
        if (m_printer)
            m_printer->showSettings(m_host.window);
    });
    // customerPanel is used here without a null check, so build needs it set.
    if (auto *printCustomer = m_host.customerPanel->findChild<QWidget *>(QStringLiteral("btnPrintCustomer")))
        printCustomer->setToolTip(QString::fromUtf16(kPrintCustomerHint));

    const bool cardPrinter = m_settings.hascardprinter;
    m_btnPrint->setVisible(cardPrinter);
    m_btnPrinterSettings->setVisible(cardPrinter);
    if (cardPrinter)
        component();
}

TfrmPrinter &CardPrintingControl::component()
{
    // Made once and kept. The host's command runner, when given, is handed to it.
    if (!m_printer) {
        protocol::Trace("TfrmPrinter.Create");
        m_printer = std::make_unique<TfrmPrinter>(
            CardPrinterSetup{m_host.folder, m_settings.ProjectCode, m_settings.printer, m_settings.LanguageId},
            m_host.printers);
        if (m_host.printCommands)
            m_printer->setCommandRunner(m_host.printCommands);
    }
    return *m_printer;
}

std::optional<QString> CardPrintingControl::chooseOfficePrinter()
{
    // The host's catalog takes precedence; without one the print system is asked afresh at each
    // call.
    const QStringList installed = m_host.printers ? m_host.printers->printerNames() : QtPrinterCatalog().printerNames();
    return chooseReceiptPrinter(installed, m_host.folder, m_settings.printer);
}

void CardPrintingControl::printCard()
{
    // No card prints before the component exists, or while the panel is hidden or absent.
    if (!m_printer || !m_host.customerPanel || m_host.customerPanel->isHidden())
        return;
    const HolderCardData card = m_host.readHolderCard();
    m_printer->printHolderCard(card.holder, card.reference, card.firstExtraField,
                               [this] { return chooseOfficePrinter(); });
}

void CardPrintingControl::printCustomerData()
{
    // An ordinary printer of its own: a plastic card or a receipt roll is no place for it.
    const std::optional<QString> chosen = chooseCustomerDataPrinter();
    if (!chosen)
        return;
    component().PrintCustomerData(m_host.customerPanel, *chosen);
}

std::optional<QString> CardPrintingControl::chooseCustomerDataPrinter()
{
    const QStringList installed = m_host.printers ? m_host.printers->printerNames() : QtPrinterCatalog().printerNames();
    const terminal::SettingsFile file(m_host.folder.settingsFile());
    // The configured name is read from the settings file at each call; an absent key gives an
    // empty name.
    const QString configured = terminal::fromWire(file.keyValue(kOfficePrinterKey).value_or(std::string()));
    return choosePrinter(installed, m_host.folder, configured, kOfficePrinterKey);
}

} // namespace devices
