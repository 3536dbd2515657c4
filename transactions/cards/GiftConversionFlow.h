#pragma once

#include "GiftConversion.h"

#include <BookingPorts.h>
#include <Clock.h>
#include <Scrambler.h>

#include <QString>

#include <functional>
#include <string>
#include <string_view>

namespace terminal {
struct TerminalSettings;
}

namespace transactions::cards {

// What the conversion needs from the screen.
class ConversionScreen {
public:
    virtual ~ConversionScreen() = default;
    // The framework's Yes/No dialog; true for Yes.
    virtual bool askYesNo(const QString &question) = 0;
    virtual void setMainStatus(const QString &text, bool red) = 0;
    virtual void setPanelStatus(const QString &text) = 0;
    // After every reply: commit button hidden and enabled, comma state reset, note cleared and
    // hidden, pnlResult, the Pelican bonus button and the conversion button hidden, lblMethod
    // cleared, the main status cleared (navy).
    virtual void resetAfterConversion() = 0;
    // The card number into the main form's card field and the card lookup again.
    virtual void lookupAgain(long long cardNumber) = 0;
};

struct ConversionPorts {
    BookingTransport *transport = nullptr;
    ChipReader *chip = nullptr;
    const terminal::mainloop::Clock *clock = nullptr;
    const protocol::Scrambler *scrambler = nullptr;
    std::function<std::string(std::string_view projectCode)> chipSecurityCode;
};

enum class ConversionEnd {
    NotAsked,      // the staff said no
    ChipRefused,   // the chip refused the code or the write: nothing sent
    NotSent,       // the request never left
    OutcomeUnknown, // the request left without a usable reply; never resent
    Refused,       // the service answered with an error
    Converted,     // the card is a loyalty card now and is looked up again
    Other,         // any other reply: the panel is reset
};

// btnConvertGiftCardClick: the question, the chip steps of chip-balance terminals, the request
// and what its reply shows. Sounds go through framework::sounds.
ConversionEnd convertGiftCard(const BookingRequest &request, const terminal::TerminalSettings &settings,
                              ConversionScreen &screen, const ConversionPorts &ports);

} // namespace transactions::cards
