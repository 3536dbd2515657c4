#pragma once

#include "LevelAfterBooking.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace transactions {

// What Book needs from outside, each behind a small interface so that the flow runs in tests
// without a screen, a chip reader or a network.

// Sends one booking request: the service path followed by the scrambled stamped block, as an
// HTTP POST with an empty body. Returns the reply body; throws protocol::ServiceError.
class BookingTransport {
public:
    virtual ~BookingTransport() = default;
    virtual std::string post(const std::string &pathAndToken) = 0;
};

// The chip card reader of the booking's chip steps. Commands and responses are hexadecimal text.
class ChipReader {
public:
    virtual ~ChipReader() = default;
    // True when a reader connection exists or could be made now.
    virtual bool connect() = 0;
    // The response bytes as hexadecimal text; nothing when the command could not be sent.
    virtual std::optional<std::string> transmit(std::string_view command) = 0;
};

// No chip reader: the chip steps are left out.
class NullChipReader final : public ChipReader {
public:
    bool connect() override { return false; }
    std::optional<std::string> transmit(std::string_view) override { return std::nullopt; }
};

// The values of a finished booking that the receipt is built from.
struct ReceiptBooking {
    QDateTime date;
    long long cardNumber = 0;
    bool add = true;              // add or subtract mode
    bool balanceIsMoney = false;  // the balance is money in cents (currency display)
    long long oldBalance = 0;
    long long enteredValue = 0;
    long long booked = 0;
    long long newBalance = 0;
};

// The hand-over to receipt printing.
class ReceiptHandOver {
public:
    virtual ~ReceiptHandOver() = default;
    // The receipt's note: cleared for every reply, the panel's note on some projects.
    virtual void setNote(const QString &note) = 0;
    // Builds the receipt text from the booking and prints it, once per copy.
    virtual void handOver(const ReceiptBooking &booking) = 0;
};

class NullReceiptHandOver final : public ReceiptHandOver {
public:
    void setNote(const QString &) override {}
    void handOver(const ReceiptBooking &) override {}
};

// Gift card choices that the gift dialogs may change before a first top-up.
struct GiftCardChoice {
    QString note;
    int companyCardIndex = -1;
    int giftCardTypeIndex = 0;
};

// Modal dialogs the booking opens.
class BookingDialogs {
public:
    virtual ~BookingDialogs() = default;
    // The framework's message dialog with one "Ok" button.
    virtual void message(const QString &text) = 0;
    // The gift company dialog and the gift note dialog, each over a dimmed screen; true when
    // confirmed.
    virtual bool giftCompanyDialog(GiftCardChoice &choice) = 0;
    virtual bool giftNoteDialog(GiftCardChoice &choice) = 0;
};

// Partner services that gate a booking on some projects.
class PartnerGates {
public:
    virtual ~PartnerGates() = default;
    // The messaging partner's gate: true when the booking may go ahead.
    virtual bool kolibriBookingGate(bool add) = 0;
    // Deducts deposit points for a subtract, once the booking's own checks passed and just before
    // it is sent; the reply text ("ok:..." when done, "error" when the call failed).
    virtual QString deductDepositPoints(int points) = 0;
};

// Until the partner services exist: the messaging gate lets bookings pass; the deposit
// deduction answers that it is not available, so such a subtract is never booked unpaid.
class NullPartnerGates final : public PartnerGates {
public:
    bool kolibriBookingGate(bool) override { return true; }
    QString deductDepositPoints(int) override { return {}; }
};

// The commit button's state.
enum class CommitState {
    DisabledShown, // while sending, and after a failure whose outcome is unknown
    ShownEnabled,  // the booking can be committed (again)
    HiddenEnabled, // after a reply
    Hidden,        // the value earned nothing
};

// The texts of the main window's fields that a booking counts on.
struct MainFields {
    QString balance;          // edtBalance
    QString transactionCount; // edtNbrTransaction
    QString lastTransaction;  // edtLastTransaction
    QString totalSum;         // edtTotalSum
};

// Everything a successful booking shows.
struct BookedView {
    QString action;                           // lblAction: "Bijgeboekt" / "Afgeboekt"
    std::optional<int> availablePoints;       // the organisation's available points counter
    std::optional<QString> availablePointsLabel; // lblAvailablePoints; nothing keeps its text
    std::optional<QString> credit;            // lblCredit (gift cards)
    QString transactionText;                  // edtTransaction
    QString balanceText;                      // edtBalance of the panel and of the main window
    std::optional<QString> sponsorText;       // lbl_Sponsor and edtSponsor show
    QString lastTransaction;                  // edtLastTransaction
    QString transactionCount;                 // edtNbrTransaction
    std::optional<long long> totalSpent;      // total spent after an add
    std::optional<QString> totalSum;          // edtTotalSum
    bool clearHeader = false;                 // lblHeader cleared
    std::optional<QString> cardHeader;        // lblCardHeader
    std::optional<LevelText> level;           // ShowLevelAfterBooking
    int resultTop = 17;                       // pnlResult
    int resultHeight = 127;
    bool resultVisible = true;
    // The booked value and the new balance as the reply gave them, with any decimals of the
    // "credited|new balance" form (the project rules show them).
    double exactBooked = 0;
    double exactNewBalance = 0;
};

// A registered visit on an entrance terminal.
struct VisitView {
    QString visitCount;      // edtNbrTransaction
    QString lastVisit;       // edtLastTransaction
    std::optional<QString> status; // nothing keeps the main status text
};

// The screen as Book changes it: the transaction panel and the main window's fields.
class BookingScreen {
public:
    virtual ~BookingScreen() = default;

    // The booking busy mark; while set, digits, Clear, the comma and subtract do nothing.
    virtual void setBusy(bool busy) = 0;
    virtual void setCommit(CommitState state) = 0;
    // Before sending: the Pelican bonus button and the on-screen keyboard hide.
    virtual void prepareToSend() = 0;

    // Main status line (nothing keeps its text) and the panel's status label.
    virtual void setMainStatus(const std::optional<QString> &text, bool red) = 0;
    virtual QString mainStatus() const = 0;
    virtual void setPanelStatus(const QString &text) = 0;

    // After any reply: commit button hidden and enabled, note cleared and hidden, comma state
    // reset, pnlResult and the Pelican bonus button hidden.
    virtual void resetAfterReply() = 0;

    virtual MainFields mainFields() const = 0;
    virtual void showBooked(const BookedView &view) = 0;
    virtual void showVisit(const VisitView &view) = 0;

    // The end of a booking that reached a reply: pnlCalc and pnlMethod hide, pnlFTP is disabled
    // and the busy mark cleared; then the project rules (when asked) and the card input restart.
    virtual void finishBooking(bool applyProjectRules, bool restartCardInput) = 0;
    // A booking whose outcome is unknown: the panel stays locked until the next card lookup,
    // while the card input restarts (when asked) so that the next card can be read at once.
    virtual void lockUntilNextLookup(bool restartCardInput) = 0;
};

} // namespace transactions
