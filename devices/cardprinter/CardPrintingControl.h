#pragma once

#include "CardName.h"

#include <ProgramFolder.h>
#include <TerminalSettings.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QToolButton;
class QWidget;

namespace devices {

class CommandRunner;
class PrinterCatalog;
class TfrmPrinter;

// What a card print takes from the customer panel.
struct HolderCardData {
    CardHolderName holder;
    QString reference;
    QString firstExtraField; // as shown: the list's text where the field is a list
};

// What the card printing needs of the main window besides its settings.
struct CardPrintingHost {
    terminal::ProgramFolder folder;
    // The printers the office printer is chosen from; the print system's when empty.
    std::shared_ptr<const PrinterCatalog> printers;
    // The print system's commands (the default printer); programs are started when empty.
    std::shared_ptr<CommandRunner> printCommands;
    // The parent of the settings window.
    QWidget *window = nullptr;
    // The customer panel: its print button gets its hint, a card is printed only while it shows.
    QWidget *customerPanel = nullptr;
    // The customer panel's entries as a card print takes them.
    std::function<HolderCardData()> readHolderCard;
};

// The main window's card printing: the print and printer settings buttons in the footer, the
// card printing component for projects with a card printer (made at once for those, else at the
// first customer print-out), the office printer choice where no card printer is installed, the
// holder's card and the customer panel's print-out.
class CardPrintingControl {
public:
    // `settings` is read at each print; it outlives the control.
    CardPrintingControl(const terminal::TerminalSettings &settings, CardPrintingHost host);
    ~CardPrintingControl();

    // The buttons into the footer's layout beside `after`, shown for projects with a card printer.
    void build(QWidget *footer, QWidget *after);
    TfrmPrinter &component();
    // "Naam op pas drukken": the holder's card while the customer panel shows.
    void printCard();
    // The customer panel's picture on the ordinary printer chosen for it (settings key
    // `officeprinter`), asked for when none is chosen or it is not installed.
    void printCustomerData();

private:
    // The receipt printer's choice, where the card printer is not installed.
    std::optional<QString> chooseOfficePrinter();
    std::optional<QString> chooseCustomerDataPrinter();

    const terminal::TerminalSettings &m_settings;
    CardPrintingHost m_host;
    std::unique_ptr<TfrmPrinter> m_printer;
    QToolButton *m_btnPrint = nullptr;
    QToolButton *m_btnPrinterSettings = nullptr;
};

} // namespace devices
