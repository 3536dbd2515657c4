/*
 * Builds and reads the gift-card-to-loyalty conversion. The fields are taken from the ordinary
 * booking and then overridden, the booking block is cut short and its direction character
 * replaced, and the reply is read with the booking reply parser and narrowed to success, error or
 * other. It also holds the chip value computation and the localised question shown before
 * converting.
 */
#include "GiftConversion.h"

#include <BookingReply.h>
#include <LanguageTexts.h>
#include <ReplyList.h>
#include <TerminalSettings.h>

#include <algorithm>

namespace transactions::cards {
namespace {

// This many characters are cut from the end of the booking block, so the block ends after field
// 24.
constexpr std::size_t kTrailingFields = 8; // fields 25 and 26, four characters each
constexpr std::size_t kCardNumberWidth = 6;

constexpr terminal::LanguageTexts kConversionQuestion{
    {u"Wilt u deze gift card naar een loyalty card converteren?",
     u"Do you want to convert this gift card to a loyalty card?",
     u"Do you want to convert this gift card to a loyalty card?",
     u"\u017delite spremeniti darilno kartico v lojalnostno kartico?",
     u"Wollen Sie diese Geschenkkarte an eine Kundenkarte convertieren?",
     u"Voulez-vous convertir cette carte cadeau en carte de fid\u00e9lit\u00e9?",
     u"Volete convertire questa carta regalo con una carta fedelt\u00e0?"}};

} // namespace

BookingFields conversionFields(const BookingRequest &request, const terminal::TerminalSettings &s)
{
    BookingFields f = bookingFieldsFor(request, s, request.enteredValue, GiftCardChoice{});
    f.note.clear();
    // Reward type "8" is replaced by the terminal's setting, and any other type stays as the
    // booking chose it.
    if (f.rewardType == "8")
        f.rewardType = std::to_string(s.rewardtype);
    f.pointsPerUnit = s.pointsperunit;
    f.rewardUnit = s.rewardunit;
    f.parentCard = 0;
    f.exactReward = s.exactreward ? 1 : 0;
    f.bonusA = 0;
    f.bonusB = 0;
    f.giftCardType = 0;
    f.company = std::string(1, '0'); // (a literal here trips a false GCC 12 -Wrestrict warning)
    f.giftValidDays = 0;
    f.contribution = 0;
    return f;
}

std::string conversionBlock(const BookingFields &fields)
{
    std::string block = bookingBlock(fields);
    block.resize(block.size() - kTrailingFields);
    // The direction goes at index max(6, digits of the card number): card 1234 gives index 6, and
    // card 12345678 gives index 8.
    const std::size_t direction = std::max(kCardNumberWidth, std::to_string(fields.cardNumber).size());
    block[direction] = kConversionDirection;
    return block;
}

ConversionReply readConversionReply(std::string_view text)
{
    // Read as a booking reply: the same "ERROR" and "SUCCESS=" tests.
    const BookingReply reply = parseBookingReply(text, false);
    ConversionReply r;
    if (reply.error) {
        r.kind = ConversionReply::Kind::Error;
        const std::size_t mark = reply.text.find('=');
        // The error text is whatever follows the first "=", trimmed, and a reply without "="
        // leaves it empty.
        r.errorText = mark == std::string::npos ? std::string() : protocol::trimmed(reply.text.substr(mark + 1));
    } else if (reply.success) {
        r.kind = ConversionReply::Kind::Success;
    }
    return r;
}

long long conversionChipValue(long long value, long long rewardUnit, long long pointsPerUnit)
{
    // Only whole reward units count. For value 250, unit 100 and 10 points per unit, 250/100 = 2
    // and 2 × 10 = 20. A unit of 0 returns the value unchanged and avoids dividing by zero.
    return rewardUnit == 0 ? value : value / rewardUnit * pointsPerUnit;
}

QString conversionQuestion(int language)
{
    return kConversionQuestion.pick(language);
}

} // namespace transactions::cards
