// Printing of the card printing component: a card, the customer scan, and the main window's
// card of the holder with the project's default printer around it.
#include "TfrmPrinter.h"

#include "CardPrintPlan.h"
#include "CardPrinterProjectRules.h"
#include "CardPrinting.h"

#include <DefaultPrinter.h>
#include <dialogs/TPDialog.h>

#include <QLabel>
#include <QLineEdit>

namespace devices {

// Every print failure in this component ends here, so each failed print shows exactly one message
// dialog; the tests count it through the dialog's recent requests.
void TfrmPrinter::printFailed(const QString &error)
{
    framework::TPDialog::Message(error);
}

// Prints by m_saved, not by the window's live controls, so edits left in the settings window
// without Ok never reach a card.
void TfrmPrinter::PrintCard(const QString &name, const QString &secondLine)
{
    printCardWith(m_saved, name, secondLine);
}

void TfrmPrinter::printCardWith(const CardLayout &cardLayout, const QString &name, const QString &secondLine)
{
    // With no current printer the call is a silent no-op: no message, no signal.
    if (m_current.isEmpty())
        return;
    // The preview labels take the texts first, so fitLabels sizes them for this name before the
    // card is planned.
    m_edtName->setText(name);
    m_lblName->setText(name);
    m_lblCompany->setText(secondLine);
    fitLabels();
    // makeCardPrinter gives no printer when the name cannot be used; that is reported and nothing
    // is printed.
    const std::unique_ptr<QPrinter> printer = makeCardPrinter(m_current, PrintJob::Card);
    if (!printer) {
        printFailed(QStringLiteral("The printer is not installed: ") + m_current);
        return;
    }
    const QFont font = fontOf(cardLayout);
    // The plan picks the lines and their places from the layout and the project rule; each width
    // is measured on the printer itself with the layout's font at the size the plan asks for.
    const std::vector<CardPrintLine> lines = planCardPrint(
        cardLayout, cardPrinterProjectRule(m_setup.projectCode), name, secondLine,
        [&printer, &font](const QString &text, int size) { return previewWidthOn(*printer, font, size, text); });
    QString error;
    if (!printCardLines(*printer, font, lines, &error)) {
        printFailed(error);
        return;
    }
    // Emitted only after printCardLines reports success; a failure shows its error instead.
    Q_EMIT printed();
}

void TfrmPrinter::PrintCustomerData(QWidget *panel, const QString &printerName)
{
    // An empty printer name or a null panel returns silently.
    if (printerName.isEmpty() || !panel)
        return;
    const std::unique_ptr<QPrinter> printer = makeCardPrinter(printerName, PrintJob::CustomerScan);
    if (!printer) {
        printFailed(QStringLiteral("The printer is not installed: ") + printerName);
        return;
    }
    QString error;
    // The panel is grabbed at print time, and the moment comes from m_clock, which tests replace
    // with a fixed time.
    if (!printCustomerScan(*printer, panel->grab().toImage(), m_clock(), &error)) {
        printFailed(error);
        return;
    }
    Q_EMIT printed();
}

void TfrmPrinter::printDefaultPrinter(const char16_t *name)
{
    // A null name means the rule wants no switch here; otherwise m_catalog and m_commands are
    // dereferenced.
    if (name)
        SetDefaultPrinter(QString::fromUtf16(name), m_catalog->printerNames(), *m_commands);
}

void TfrmPrinter::printHolderCard(const CardHolderName &holder, const QString &reference,
                                  const QString &firstExtraField,
                                  const std::function<std::optional<QString>()> &choosePrinter)
{
    const QString name = cardName(m_saved.nameDisplay, holder, m_setup.language);
    // An empty name stops before any default-printer switch, so the default printer is left alone.
    if (name.isEmpty())
        return;
    const CardPrinterProjectRule &rule = cardPrinterProjectRule(m_setup.projectCode);
    printDefaultPrinter(rule.defaultPrinterBefore);
    bool ready = true;
    // Without the card printer the caller is asked on every call; a chosen printer becomes
    // m_current for later prints, and a missing callback or no choice means no card.
    if (!m_found) {
        const std::optional<QString> chosen = choosePrinter ? choosePrinter() : std::nullopt;
        if (chosen)
            m_current = *chosen;
        ready = chosen.has_value();
    }
    if (ready)
        PrintCard(name, rule.secondLineIsReference ? reference : firstExtraField);
    // The office printer is the default again, whether a card was printed or not.
    printDefaultPrinter(rule.defaultPrinterAfter);
}

} // namespace devices
