#pragma once

#include <AmountEntry.h>
#include <AmountFormat.h>

#include <QString>

#include <functional>
#include <optional>

namespace terminal {
struct TerminalSettings;
}

namespace transactions {

struct ProjectDeviations;

// Where the commit button goes once a value is accepted.
enum class CommitPlacement {
    NoteRow,           // the note's row (40 pixels lower while the note label shows)
    GiftCardRow,       // the note's row; the gift card dialogs supply the note while booking
    BelowNote,         // the note is asked for: lblNote, edtNote and its frame show, the note takes the focus
    BelowPelicanBonus, // "Extra bonuspunten" (add mode only) with the commit button below it
};

struct ConfirmInput {
    bool add = true;
    QString entryText;
    EntryMode mode = EntryMode::Cents;
    bool currencyDisplay = false; // for this card (gift, discount and company cards show money)
    int cardType = 1;
    long long cardNumber = 0;
    long long balance = 0;
    bool rewardExemption = false; // the project rules lifted the minimum-reward check
    int language = 0;
};

// The fuel-station category dialog converts an added value: the converted value and the
// category's name, or nothing when it was cancelled.
struct FuelCategory {
    int value = 0;
    QString name;
};
using CategoryDialogFn = std::function<std::optional<FuelCategory>(int value)>;

struct ConfirmResult {
    enum class Kind {
        Accepted,
        Refused,         // red status lines with `status` and the sound "dialog"
        MaximumExceeded, // panel status cleared, sound "dialog", a message dialog with `message`
        CategoryRefused, // the main status shows `status`
    };
    Kind kind = Kind::Refused;
    long long enteredValue = 0; // after the project conversions of the value
    std::optional<QString> status; // nothing: the status line keeps its text
    QString message;
    QString note; // Accepted after the category dialog: the note becomes the category's name
    bool categoryPoints = false; // the category dialog turned the value into points
    CommitPlacement placement = CommitPlacement::NoteRow;
};

// The value's checks in their order, after the panel's own (disabled panel, company card in add
// mode is checked here too). Each refusal leaves the entry text in place.
ConfirmResult confirmAmount(const ConfirmInput &input, const terminal::TerminalSettings &settings,
                            const FormatAmountFn &formatAmount, const CategoryDialogFn &categoryDialog = {});

// CommitBooking's gate: the message when the project allows no commit of this value.
std::optional<QString> commitRefusal(const ProjectDeviations &deviations, long long enteredValue);

// FormatAmount of cents when the project shows currency, else the plain integer; trimmed.
QString amountOrInteger(long long value, bool currencyDisplay, const FormatAmountFn &formatAmount);

} // namespace transactions
