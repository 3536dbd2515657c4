#pragma once

#include <BookingPorts.h>

#include <QString>

#include <optional>

namespace terminal {
struct TerminalSettings;
}

namespace transactions {

// What the transaction panel needs from the main window. TfrmMain implements it in one place;
// the panel never reaches into the main window otherwise.
class TransactHost {
public:
    enum class StatusColour { Navy, Red };

    virtual ~TransactHost() = default;

    // --- Read by the panel
    virtual const terminal::TerminalSettings &settings() const = 0;
    virtual long long employeeNumber() const = 0; // the logged-in employee, 0 when none
    virtual int companyListIndex() const = 0;     // the main form's company list, 0 or less when none
    virtual bool printReceipts() const = 0;       // receipt printing in use

    // --- The main status line (lblStatus): refusals red, successes navy
    virtual void setMainStatus(const QString &text, StatusColour colour) = 0;
    virtual QString mainStatus() const = 0;

    // --- The customer view after a booking
    // edtBalance, edtNbrTransaction, edtLastTransaction and edtTotalSum as shown now.
    virtual MainFields mainFields() const = 0;
    // The new balance: edtBalance, the Marigold balance field, and lblBalance's caption as its
    // hint followed by the text.
    virtual void showBookedBalance(const QString &text) = 0;
    virtual void setTransactionCount(const QString &text) = 0; // edtNbrTransaction
    virtual void setLastTransaction(const QString &text) = 0;  // edtLastTransaction
    virtual void setTotalSpent(long long cents, const QString &text) = 0; // total spent, edtTotalSum
    virtual void setCardHeader(const QString &text) = 0;       // lblCardHeader
    virtual void setCredit(const QString &text) = 0;           // lblCredit (gift cards)
    // The organisation's available points; the label lblAvailablePoints when a text is given.
    virtual void setAvailablePoints(int points, const std::optional<QString> &label) = 0;

    // A confirmed gift dialog: lblGiftCardType, lblCustComp and lblCardNote, each shown when not empty.
    virtual void showGiftCardChoice(const QString &kind, const QString &company, const QString &note)
    {
        Q_UNUSED(kind);
        Q_UNUSED(company);
        Q_UNUSED(note);
    }

    // --- Other parts of the main window
    virtual void hideCompanyList() = 0;
    virtual void setDataChanged(bool changed) = 0;      // SetDataChanged of the customer panel
    virtual void setCustomerEditMode(bool on) = 0;      // SetEditMode of the customer panel
    virtual void hideSaveLinkCancel() = 0;              // btnSave, btnLink, btnCancelData
    virtual void hideOnScreenKeyboard() = 0;
    virtual void setProductSubtractAvailable(bool available) = 0; // the product-scan subtract button
    // Amount mode: on while the panel has the focus; the main window then hands its keys to
    // TfrmTransact::FormKeyDown and its plus and minus keys to btnAddClick and btnSubtractClick.
    virtual void setAmountMode(bool on) = 0;
    // A booking reached its end: run the project rules when asked, restart the card input
    // (keyboard hook, hidden input field) when asked, and start the finished-booking timer.
    virtual void bookingFinished(bool applyProjectRules, bool restartCardInput) = 0;
    // The card input restarts (keyboard hook, hidden input field) while the form stays as it is:
    // a booking left locked must not keep the next card, Escape or a scan from the window.
    virtual void readNextCard() = 0;
    // A key reached the panel on a barcode-mode terminal (the card reader's key timing).
    virtual void readerKeyPressed() {}
};

} // namespace transactions
