#include "GiftConversionFlow.h"

#include <BookingMessages.h>
#include <CardTypes.h>
#include <ChipBookingRecord.h>
#include <ChipBookingWrite.h>
#include <ProjectDeviations.h>
#include <ServiceClient.h>
#include <Stamps.h>
#include <TokenForms.h>
#include <TerminalSettings.h>
#include <Trace.h>
#include <sounds/Sounds.h>

namespace transactions::cards {
namespace {

constexpr int kCardFromChip = 1; // the chip card state of a card read from the inserted chip

void playDialog()
{
    framework::sounds::play(QStringLiteral("dialog"));
}

bool chipStepsApply(const terminal::TerminalSettings &s, const BookingCard &card)
{
    const ProjectDeviations d = projectDeviations(s.ProjectCode, s.OrganizationId);
    return s.club2control && card.previousCardType != protocol::kMasterCard && card.cardType != protocol::kMasterCard
        && !d.noChipWrite && !card.masterCardLookup;
}

std::string transmitted(ChipReader &chip, const std::string &command)
{
    return devices::normalisedResponse(chip.transmit(command).value_or(std::string()));
}

void showRefusal(ConversionScreen &screen, const QString &text)
{
    screen.setMainStatus(text, true);
    screen.setPanelStatus(text);
}

// The chip must take the security code and the booking record before anything is sent; the
// block it held is kept to be put back when the service does not convert. Nothing when the
// chip refused; an empty block when there are no chip steps.
std::optional<std::string> chipTakesConversion(const BookingRequest &r, const terminal::TerminalSettings &s,
                                               ConversionScreen &screen, const ConversionPorts &ports)
{
    if (!ports.chip || !ports.chip->connect()) {
        // A card read from the chip is never converted without it (the reader is gone).
        if (r.card.chipCardState != kCardFromChip)
            return std::string();
        showRefusal(screen, bookingtexts::kChipReaderGone.pick(r.language));
        return std::nullopt;
    }
    const std::string code = ports.chipSecurityCode ? ports.chipSecurityCode(s.ProjectCode) : std::string();
    long long value = r.enteredValue;
    if (!r.pointsInput && r.add)
        value = conversionChipValue(value, s.rewardunit, s.pointsperunit);
    const BookingCard &card = r.card;
    const devices::ChipBookingValues record{r.add,         card.cardNumber, card.balance,
                                            card.balance + (r.add ? value : -value),
                                            s.ProjectCode, value,           card.cardType == protocol::kGiftCard,
                                            0};
    const ChipWrite write = writeChipBooking(*ports.chip, devices::presentCodeCommand(code), record, s.ProjectCode);
    if (write.end != ChipWrite::End::Written) {
        // The card's own answers have a text; any other answer ends the conversion as it is.
        if (const std::optional<QString> refusal = chipWriteRefusal(write, r.language))
            showRefusal(screen, *refusal);
        return std::nullopt;
    }
    return write.previousBlock;
}

// The service did not convert: the chip goes back; when it cannot, the status says so.
void putBack(ConversionScreen &screen, const ConversionPorts &ports, const std::string &block, int language)
{
    if (block.empty() || putChipBack(*ports.chip, block))
        return;
    protocol::Trace("Conversion: chip balance block not written back");
    showRefusal(screen, bookingtexts::kChipNotSetBack.pick(language));
}

protocol::Timestamp timestampOf(const QDateTime &moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

} // namespace

ConversionEnd convertGiftCard(const BookingRequest &r, const terminal::TerminalSettings &s, ConversionScreen &screen,
                              const ConversionPorts &ports)
{
    if (!screen.askYesNo(conversionQuestion(r.language)))
        return ConversionEnd::NotAsked;

    const std::string block = conversionBlock(conversionFields(r, s));
    const std::string request = std::string(kBookingPath)
        + protocol::bookingStampedBlock(*ports.scrambler, timestampOf(ports.clock->localNow()), block);

    std::string chipBefore;
    if (chipStepsApply(s, r.card)) {
        const std::optional<std::string> block = chipTakesConversion(r, s, screen, ports);
        if (!block)
            return ConversionEnd::ChipRefused;
        chipBefore = *block;
    }

    std::string reply;
    try {
        reply = ports.transport->post(request);
    } catch (const protocol::ServiceError &error) {
        // Nothing is resent: the conversion button is gone until the card is looked up again,
        // which shows whether the card was converted.
        const bool notSent = error.kind() == protocol::ServiceError::Kind::NotSent;
        protocol::Trace(std::string(notSent ? "Conversion not sent: " : "Conversion outcome unknown: ")
                        + error.what());
        screen.resetAfterConversion();
        showRefusal(screen, (notSent ? bookingtexts::kNotSent : bookingtexts::kOutcomeUnknown).pick(r.language));
        if (notSent)
            putBack(screen, ports, chipBefore, r.language);
        playDialog();
        return notSent ? ConversionEnd::NotSent : ConversionEnd::OutcomeUnknown;
    }

    const ConversionReply read = readConversionReply(reply);
    // The reset clears the status line: a refusal shows after it, so that it stays.
    screen.resetAfterConversion();
    if (read.kind == ConversionReply::Kind::Error) {
        showRefusal(screen, QStringLiteral("Error ") + QString::fromStdString(read.errorText));
        putBack(screen, ports, chipBefore, r.language);
        playDialog();
    }
    if (read.kind == ConversionReply::Kind::Success) {
        screen.lookupAgain(r.card.cardNumber);
        return ConversionEnd::Converted;
    }
    return read.kind == ConversionReply::Kind::Error ? ConversionEnd::Refused : ConversionEnd::Other;
}

} // namespace transactions::cards
