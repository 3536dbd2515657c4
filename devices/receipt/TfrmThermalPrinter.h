#pragma once

#include "PrinterCatalog.h"
#include "PrinterChoice.h"
#include "ReceiptAmounts.h"
#include "ReceiptContent.h"
#include "ReceiptHandOver.h"

#include <ProgramFolder.h>
#include <Scrambler.h>

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace devices {

// What the receipt component takes from the terminal's settings when it is created.
struct ThermalPrinterSetup {
    terminal::ProgramFolder folder;  // db/ layout files and Settings/Settings.ini
    protocol::Scrambler scrambler;   // the [Receipt] flags are stored scrambled
    std::string projectCode;
    QString printerName;             // settings key `printer`: the configured receipt printer
    int printCopies = 0;             // [Printer] PrintCopies
    bool printA4 = false;            // [Printer] PrintA4
    AmountFormatter formatAmount;    // FormatAmount with the receipt's currency text
};

// The receipt component: a form that is never shown, whose controls hold the inputs of a
// receipt. It loads db/header, db/sub, db/footer and db/ticket.bmp and the [Receipt] flags when
// it is created, chooses the receipt printer and prints receipts by drawing them on the page.
class TfrmThermalPrinter : public QWidget, public ReceiptHandOver {
    Q_OBJECT
public:
    // Without a catalog the print system's printers are used.
    explicit TfrmThermalPrinter(ThermalPrinterSetup setup, std::shared_ptr<const PrinterCatalog> catalog = nullptr,
                                QWidget *parent = nullptr);
    ~TfrmThermalPrinter() override;

    // Fills cboprinters and chooses the receipt printer: the configured one when installed
    // (letter case ignored), else the one picked in the printer dialog, which is then stored as
    // "printer=" in the settings file. With no printer installed it says so and returns false;
    // false also when the dialog is cancelled.
    bool SelectReceiptPrinter();

    // Prints one receipt from the current fields, the receipt text and the card number on the
    // chosen printer. A receipt that cannot be composed or printed is dropped silently.
    void PrintReceipt();

    void handOverBooking(const BookingReceipt &booking) override;

    // Makes this the printer used for printing (SelectReceiptPrinter ends here too).
    void setReceiptPrinter(const ReceiptPrinterChoice &choice);
    bool hasReceiptPrinter() const { return !m_printer.name.isEmpty(); }
    const ReceiptPrinterChoice &receiptPrinter() const { return m_printer; }
    int paperWidth() const { return m_printer.paperWidth; }

    const QString &receiptText() const { return m_receiptText; }
    void setReceiptText(const QString &text) { m_receiptText = text; }
    long long cardNumber() const { return m_cardNumber; }
    void setCardNumber(long long cardNumber) { m_cardNumber = cardNumber; }
    // edtNote: printed as "Referentie" lines; a booking clears it or sets the panel's note.
    void setNote(const QString &note);

    // The main form's btnPrintReceipt (" Bon printen"): each press prints one receipt; a booking
    // that hands over a receipt shows it.
    void setReprintButton(QAbstractButton *button);

    // The receipt's inputs as the controls hold them now.
    ReceiptContent content() const;
    const QImage &logo() const { return m_logo; }

    // Where the date and time of a receipt come from; the system clock unless set.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

Q_SIGNALS:
    // A receipt is about to be composed on the chosen printer. From the first one on, the
    // terminal writes negative amounts with a leading minus sign, on screen too.
    void printStarted();
    // A receipt was handed to the print system (or written to its file).
    void receiptPrinted();

private:
    void buildControls();
    void loadLayout();
    void loadFlags();

    ThermalPrinterSetup m_setup;
    std::shared_ptr<const PrinterCatalog> m_catalog;
    std::function<QDateTime()> m_clock;

    QPlainTextEdit *m_memoHeader = nullptr;
    QPlainTextEdit *m_memoNbr = nullptr;
    QPlainTextEdit *m_memoContent = nullptr;
    QPlainTextEdit *m_memoPrice = nullptr;
    QPlainTextEdit *m_memoVAT = nullptr;
    QPlainTextEdit *m_memoSub = nullptr;
    QPlainTextEdit *m_memoFooter = nullptr;
    QLabel *m_imgLogo = nullptr;
    QCheckBox *m_cbVAT = nullptr;
    QCheckBox *m_cbPayment = nullptr;
    QButtonGroup *m_rgPaymentType = nullptr;
    QLineEdit *m_edtCashDeskName = nullptr;
    QCheckBox *m_cbAmount = nullptr;
    QLineEdit *m_edtBalance = nullptr;
    QLineEdit *m_edtNote = nullptr;
    QComboBox *m_cboprinters = nullptr;

    QImage m_logo;
    bool m_printLogo = false;
    bool m_showAmount = true;
    ReceiptPrinterChoice m_printer;
    QString m_receiptText;
    long long m_cardNumber = 0;
    QPointer<QAbstractButton> m_reprint;
};

inline constexpr char16_t kReprintCaption[] = u" Bon printen";

// The receipt printer choice (card printing chooses this way too): the configured printer when
// it is installed (letter case ignored), else the one picked in the printer dialog, which is then
// stored as "printer=" in the settings file. With no printer installed it says so. Nothing when
// no printer is chosen.
std::optional<QString> chooseReceiptPrinter(const QStringList &installed, const terminal::ProgramFolder &folder,
                                           const QString &configured);
// The same choice for another use of a printer, kept under its own settings key.
std::optional<QString> choosePrinter(const QStringList &installed, const terminal::ProgramFolder &folder,
                                     const QString &configured, std::string_view settingsKey);

} // namespace devices
