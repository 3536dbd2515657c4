#pragma once

#include "BookingBlock.h"
#include "BookingPorts.h"
#include "BookingReply.h"

#include <AmountFormat.h>
#include <BookingJournal.h>
#include <Clock.h>
#include <Scrambler.h>

#include <QString>

#include <functional>
#include <string>
#include <string_view>

namespace terminal {
struct TerminalSettings;
}

namespace transactions {

struct ProjectDeviations;

inline constexpr std::string_view kBookingPath = "/SW2012/Transact/Transact11.dll?";
inline constexpr std::string_view kVisitPath = "/SW2012/Visits/Visits1.dll/?";

// The card as the lookup left it, in the terms of the booking.
struct BookingCard {
    long long cardNumber = 0;
    long long balance = 0;          // cents or points; on chip-balance terminals the chip's
    int cardType = 1;               // 1 loyalty, 2 gift, 3 discount, 4 prepaid, 5 company, 6 master
    int previousCardType = 1;
    long long customerId = 0;       // 0: not registered
    long long parentCardNumber = 0;
    int companyCardIndex = -1;
    int giftCardTypeIndex = -1;     // gift cards: the type's index (-2 none); other cards -1
    long long totalSpent = 0;       // cents
    bool masterCardLookup = false;  // reached through a master card
    int chipCardState = 0;          // 0 not from the chip, 1 from the chip, -1 automatic chip booking, 2 manual
    int customerPercentage = 0;     // the customer's own reward percentage
    int availablePoints = 0;        // the organisation's available points
};

// One booking: the card, the direction and the value, as the panel (or another caller) sets them.
struct BookingRequest {
    BookingCard card;
    bool add = true;
    long long enteredValue = 0;
    bool centsEntry = true;        // the value was entered in cents
    bool pointsInput = true;       // count mode for this card
    // The fuel-station category turned the entered cents into points: they go as points, never
    // converted again (neither here nor at the service).
    bool categoryPoints = false;
    bool currencyDisplay = false;  // money display for this card
    QString note;
    long long employee = 0;        // the logged-in employee, 0 when none
    int companyListIndex = 0;      // the main form's company list
    int bonusA = 0;                // Pelican bonus article for "1 punt"
    int bonusB = 0;                // Pelican bonus article for "5 punten"
    bool printReceipts = false;
    int language = 0;
};

// Where the booking ended.
struct BookingOutcome {
    enum class End {
        Gated,          // a partner gate refused; nothing else happened
        NotStarted,     // value below 1 or balance below 0
        Stopped,        // stopped with the busy mark kept (dialog cancelled, chip write, code 4501)
        StoppedFree,    // stopped and the busy mark cleared (unreadable card, nothing earned)
        Replied,        // the service answered; `reply` says how
        Visit,          // a visit was registered
        NotSent,        // the request never left: nothing was booked
        OutcomeUnknown, // the request left but no usable reply came: the service may have booked it
    };
    End end = End::NotStarted;
    BookingReply reply;
    long long value = 0;        // the value sent, after the local conversions
    long long sponsorShare = 0;
    // The chip holds a booking the service did not make, or may not have made: card and service
    // may differ until the balance is checked (the status line says so).
    bool chipMayDiffer = false;
};

// Everything Book works with. Nothing is owned; all must outlive the call.
struct BookingPorts {
    BookingScreen *screen = nullptr;
    BookingTransport *transport = nullptr;
    ChipReader *chip = nullptr;
    ReceiptHandOver *receipt = nullptr;
    BookingDialogs *dialogs = nullptr;
    PartnerGates *gates = nullptr;
    const terminal::mainloop::Clock *clock = nullptr;
    const protocol::Scrambler *scrambler = nullptr;
    FormatAmountFn formatAmount;
    // The card security code of a project (six hexadecimal digits); configuration, never traced.
    std::function<std::string(std::string_view projectCode)> chipSecurityCode;
    // On a developer workstation: the scrambled stamped block of each booking is written here.
    std::string developmentTraceFile;
    // Every request goes on record before it is sent, and its outcome when known; none: no record.
    BookingJournal *journal = nullptr;
};

// Builds and sends one booking and shows its result. Sounds go through framework::sounds.
BookingOutcome Book(const BookingRequest &request, const terminal::TerminalSettings &settings,
                    const BookingPorts &ports);

// The 26 fields of a booking's block for a value after the local conversions.
BookingFields bookingFieldsFor(const BookingRequest &request, const terminal::TerminalSettings &settings,
                               long long value, const GiftCardChoice &gift);

// The linked card's block of a redemption on the linked-card project: the card minus the offset,
// an add of 5 % of the value, amount kind "0"; nothing for other bookings.
std::optional<BookingFields> linkedCardFields(const BookingFields &main, const ProjectDeviations &deviations);

// What a successful booking shows (result values, counters, headers, result panel).
struct BookedInputs {
    const BookingRequest *request = nullptr;
    const terminal::TerminalSettings *settings = nullptr;
    BookingReply reply;
    long long value = 0;
    long long sponsorShare = 0;
    MainFields before;
    QDateTime now;
    FormatAmountFn formatAmount;
};
BookedView bookedView(const BookedInputs &inputs);

} // namespace transactions
