/*
 * Writes a booking onto the chip in a fixed order: check that the values fit, send the security
 * code, read the memory and match the card number and old balance, save the block about to change,
 * then write the record. The first step that fails ends the write. putChipBack writes the saved
 * block back, and chipWriteRefusal maps each end of the write to its message. Early returns that
 * set no end keep the default end of ChipWrite.
 */
#include "ChipBookingWrite.h"

#include "BookingMessages.h"

#include <ChipCommands.h>
#include <ChipProjectRules.h>
#include <Trace.h>

#include <algorithm>

namespace transactions {
namespace {

std::string transmitted(ChipReader &chip, const std::string &command)
{
    // A command that could not be sent reads as an empty response.
    return devices::normalisedResponse(chip.transmit(command).value_or(std::string()));
}

} // namespace

ChipWrite writeChipBooking(ChipReader &chip, const std::string &codeCommand, const devices::ChipBookingValues &values,
                           std::string_view terminalProject)
{
    using End = ChipWrite::End;
    ChipWrite w;
    if (!devices::chipBookingFits(values)) {
        protocol::Trace("Chip booking refused: the values do not fit the chip's record");
        w.end = End::DoesNotFit;
        return w;
    }
    const std::string code = transmitted(chip, codeCommand);
    if (code != devices::kStatusSuccess) {
        w.end = End::CodeRefused;
        w.codeResponse = code;
        return w;
    }
    const std::string record = devices::chipBookingRecord(values);
    const std::size_t blockLength = record.size() / 2 + 1;
    // From byte 0: the older layout's card number lies before the block.
    const std::size_t readLength = std::max(devices::chipaddress::kReadLength,
                                            devices::chipaddress::kBlockStart + blockLength);
    const std::optional<devices::ChipMemory> memory =
        devices::parseChipMemory(transmitted(chip, devices::readCommand(0, readLength)));
    // The size check keeps the slice copied below inside the bytes that were read.
    if (!memory || memory->bytes.size() != readLength)
        return w;
    const devices::ChipCard onChip = devices::chipCardOf(*memory, terminalProject);
    // Matching both the number and the old balance keeps the record off a card swapped into the
    // reader, or one whose balance has changed since the lookup.
    if (onChip.number != values.cardNumber || onChip.balance != values.oldBalance) {
        protocol::Trace("Chip booking refused: the chip holds card " + std::to_string(onChip.number) + " with "
                        + std::to_string(onChip.balance) + ", booked card " + std::to_string(values.cardNumber)
                        + " with " + std::to_string(values.oldBalance));
        w.end = End::WrongCard;
        return w;
    }
    // These bytes are the block as it was before writing; they are kept as hex so that putChipBack
    // can restore them.
    const devices::ChipBytes previous(memory->bytes.begin() + long(devices::chipaddress::kBlockStart),
                                      memory->bytes.begin() + long(devices::chipaddress::kBlockStart + blockLength));
    // A failed write returns without previousBlock, so there is nothing to put back.
    if (transmitted(chip, devices::chipWriteCommand(record)) != devices::kStatusSuccess)
        return w;
    w.end = End::Written;
    w.previousBlock = devices::hexFromBytes(previous);
    return w;
}

// Returns false when previousBlock is not valid hex or the reader does not report success for the
// write.
bool putChipBack(ChipReader &chip, const std::string &previousBlock)
{
    const std::optional<devices::ChipBytes> bytes = devices::bytesFromHex(previousBlock);
    return bytes
        && devices::succeeded(transmitted(chip, devices::writeCommand(devices::chipaddress::kBlockStart, *bytes)));
}

std::optional<QString> chipWriteRefusal(const ChipWrite &write, int language)
{
    switch (write.end) {
    case ChipWrite::End::Written:
        return std::nullopt;
    case ChipWrite::End::DoesNotFit:
        return bookingtexts::kChipValueDoesNotFit.pick(language);
    case ChipWrite::End::CodeRefused:
        // The result is whatever securityCodeRefusal gives for the card's response.
        return securityCodeRefusal(QString::fromStdString(write.codeResponse), language);
    case ChipWrite::End::WrongCard:
        return bookingtexts::kChipWrongCard.pick(language);
    case ChipWrite::End::NotWritten:
        break;
    }
    // NotWritten, and any value not listed above, shows the generic chip write error.
    return chipWriteError(language);
}

} // namespace transactions
