#pragma once

#include <BookingFlow.h>

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace terminal {
struct TerminalSettings;
}

namespace transactions::cards {

// The conversion of a used-up gift card into a loyalty card: a booking block of fields 1 to 24
// with direction "2", sent to the booking service like a booking.
inline constexpr char kConversionDirection = '2';

// The booking's fields as the conversion sends them: blank note, no bonus reward type, the
// plain reward unit values, no parent card, exact reward from the setting alone, bonus, gift
// card type and company fields zero.
BookingFields conversionFields(const BookingRequest &request, const terminal::TerminalSettings &settings);

// The block of those fields: fields 1 to 24 with direction "2" (141 characters for a six-digit
// card number and a nine-character terminal code).
std::string conversionBlock(const BookingFields &fields);

// The conversion service's reply.
struct ConversionReply {
    enum class Kind { Success, Error, Other };
    Kind kind = Kind::Other;
    std::string errorText; // for Error: the text after the first "="
};
ConversionReply readConversionReply(std::string_view reply);

// The value a chip-balance terminal writes and sends in add mode with cents entry: whole reward
// units times the points per unit (the value as it is when the reward unit is 0).
long long conversionChipValue(long long value, long long rewardUnit, long long pointsPerUnit);

// The question before converting, by language.
QString conversionQuestion(int language);

} // namespace transactions::cards
