#pragma once

#include "CardInput.h"
#include "CardRecord.h"

#include <ServiceClient.h>
#include <TerminalSettings.h>

#include <QDate>
#include <QString>

#include <optional>
#include <string>

namespace terminal {

// What the card service call gave.
struct CardLookupResponse {
    enum class Kind {
        Card,       // a reply that is no error reply (possibly without any card key)
        ErrorReply, // ERROR=<code>
        Failed,     // the call failed: no reply at all
    };

    Kind kind = Kind::Failed;
    protocol::ReplyList reply;
    std::string errorCode;
    protocol::ServiceError::Kind failure = protocol::ServiceError::Kind::NotSent;
    QString failureText; // the client's own message, shown only in diagnostic mode
};

enum class StatusColour { Navy, Red };
enum class CardPanel { None, Customer, GiftCard, Special };

// How the transaction form opens.
enum class FormMode {
    None,
    Add,          // add mode, both directions offered
    Subtract,     // subtract mode, both directions offered (900406)
    SubtractOnly, // subtract mode, add and subtract buttons hidden
    AddOnly,      // gift-card top-up: add mode, add and subtract buttons hidden
};

enum class LookupOutcome {
    Refused,          // status line (and maybe a message box); nothing more
    NoConnection,     // the call failed; message box
    MasterCardSearch, // open the customer search, then look up the chosen card
    ReferrerRecorded, // referral mode: the first card only gives ReferrerCardNumber
    LoyaltyCard,
    GiftCard,
    SpecialCard,
};

enum class LookupFocus { None, Surname, Amount };

// The buttons of the customer panel and the transaction form that a lookup shows.
struct LookupButtons {
    bool save = false;
    bool cancel = false;
    bool edit = false;
    bool editEnabled = true; // off for anonymous customers (also the app-data button)
    bool link = false;
    bool postcode = false;
    bool conversion = false;    // gift card to loyalty card, below the calculator
    bool printCustomer = false; // 140107
    bool reset = false;
    bool keyboard = false;      // on-screen keyboard button enabled

    bool operator==(const LookupButtons &) const = default;
};

// Everything the main form does after a card lookup, decided without touching a screen.
struct LookupDecision {
    LookupOutcome outcome = LookupOutcome::Refused;

    // Status line: a text (nothing keeps the current text) and its colour (nothing keeps it).
    std::optional<QString> status;
    std::optional<StatusColour> colour;
    bool statusToTransactionForm = false;
    // A message box (Message); `information` shows it as an information box (diagnostic mode).
    std::optional<QString> messageBox;
    bool information = false;
    QString sound; // "dialog" or empty

    CardPanel panel = CardPanel::None;
    bool customerPanelEnabled = false;
    bool customerPanelEditable = false; // opened for typing a new customer
    LookupButtons buttons;
    FormMode form = FormMode::None;
    bool addDisabled = false;       // 900406 cards below 100001
    bool productScanPanel = false;  // 130128: replaces the transaction form
    bool setRewardHeader = false;
    bool applyProjectRules = false; // the project rules decide whether the form shows
    bool vehiclePanel = false;
    bool vehicleButton = false;
    // Photo panel beside the customer panel; the file (below the program folder) when it exists.
    bool photoPanel = false;
    QString photoFile;
    bool showKeyboard = false; // the station chose the on-screen keyboard for new customers
    LookupFocus focus = LookupFocus::None;
    bool disableSettingsButton = false;
    // After a loyalty or special card: bring the window up (no customer), let the point-of-sale
    // receiver fetch a waiting amount, offer the card conversion, focus the hidden input.
    bool afterCardSteps = false;
    bool forceForeground = false;
    bool partnerCheck = false; // 900405
};

// What the decision needs besides the response.
struct LookupContext {
    const TerminalSettings *settings = nullptr;
    CardLookupRequest request; // as sent (after the checks of prepareLookup)
    int language = 1;
    QDate today;
    bool diagnosticMode = false;
    bool referralMode = false;
    int referrerCardNumber = 0; // ReferrerCardNumber before this lookup
};

// The card lookup's decision: error replies, master and gift cards, referral mode, gift-card
// validity, and the loyalty, gift and special card steps with every project exception. `card` is
// the record read from the reply (ignored unless the response is a card).
LookupDecision decideLookup(const LookupContext &context, const CardLookupResponse &response,
                            const CardRecord &card);

// "images/img" + project + "__" + card number + ".jpg".
QString cardPhotoFile(const std::string &projectCode, int cardNumber);

} // namespace terminal
