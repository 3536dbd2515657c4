/*
 * Builds the texts the staff see about the booking journal, and runs the loop that asks about
 * unchecked bookings. Each text is joined from fixed Dutch and English phrases plus card numbers,
 * amounts, balances and times. askAboutUncheckedBookings shows each entry's text through a
 * caller-supplied confirmation function. It marks each confirmed entry checked in the
 * SqliteBookingJournal.
 */
#include "UncheckedBookings.h"

#include "SqliteBookingJournal.h"

#include <LanguageTexts.h>

namespace transactions {
namespace {

using terminal::LanguageTexts;

// Each constant pairs a Dutch text with its English one, and pick(language) chooses between them
// as the header describes: Dutch for 0, English otherwise.
constexpr LanguageTexts kNoReply{
    {u"Een boeking kreeg geen antwoord van de server: of deze is doorgevoerd, is onbekend.",
     u"A booking got no reply from the server: whether it was made is unknown."}};
constexpr LanguageTexts kCard{{u"Pas ", u"Card "}};
constexpr LanguageTexts kAdd{{u"bijboeken", u"add"}};
constexpr LanguageTexts kSubtract{{u"afboeken", u"subtract"}};
constexpr LanguageTexts kVisit{{u"bezoek registreren", u"register a visit"}};
constexpr LanguageTexts kDeposit{{u"statiegeldpunten afschrijven", u"deduct deposit points"}};
constexpr LanguageTexts kPoints{{u" punten", u" points"}};
constexpr LanguageTexts kCheckQuestion{{u"Controleer het saldo van deze pas. Is de boeking gecontroleerd?",
                                        u"Check the balance of this card. Has the booking been checked?"}};
constexpr LanguageTexts kChipWritten{
    {u"De chip van de pas is al bijgewerkt: pas en server kunnen verschillen tot het saldo is gecontroleerd.",
     u"The card's chip has already been written: card and server may differ until the balance is checked."}};
constexpr LanguageTexts kChipDiffers{
    {u"De chip van deze pas en de server kunnen een verschillend saldo hebben.",
     u"The chip of this card and the server may hold different balances."}};
// The placeholders are filled by QString::arg in chipMayDifferText, chip first and then service:
// balances 640 and 600 give "Chip: 640, server: 600.".
constexpr LanguageTexts kChipAndServer{{u"Chip: %1, server: %2.", u"Chip: %1, server: %2."}};
constexpr LanguageTexts kChipCheckQuestion{{u"Controleer het saldo van deze pas. Is het saldo gecontroleerd?",
                                            u"Check the balance of this card. Has the balance been checked?"}};
constexpr LanguageTexts kUnavailable{
    {u"Het boekingsjournaal kan niet worden geschreven. Boekingen gaan door, maar een boeking zonder antwoord "
     u"van de server wordt na een herstart niet opnieuw getoond.",
     u"The booking journal cannot be written. Bookings go on, but a booking without a reply from the server is "
     u"not shown again after a restart."}};

// A blank line between paragraphs, so splitting a booking notice on "\r\n" yields five parts:
// notice, empty, card line, empty, question.
constexpr char16_t kLineBreak[] = u"\r\n\r\n";
constexpr char16_t kSeparator[] = u" - ";

// The direction and the amount: "add € 25,00", "subtract 50 points", "register a visit".
QString whatWasSent(const JournalBooking &b, int language, const FormatAmountFn &formatAmount)
{
    // A visit carries no amount, so the value and its unit are not shown.
    if (b.kind == JournalKind::Visit)
        return kVisit.pick(language);
    // Add and DepositDeduction have their own words, and every other non-visit kind reads as
    // subtract.
    const QString direction =
        (b.kind == JournalKind::Add ? kAdd : (b.kind == JournalKind::DepositDeduction ? kDeposit : kSubtract))
            .pick(language);
    // The formatter is used only for values in cents when one is given. Otherwise the raw number
    // takes the points suffix: 2500 not in cents gives "2500 points", and 2500 in cents with a
    // euro formatter gives "€ 25,00".
    const QString amount = b.valueInCents && formatAmount ? formatAmount(b.value, true)
                                                          : QString::number(b.value) + kPoints.pick(language);
    return direction + u' ' + amount;
}

} // namespace

QString uncheckedBookingText(const JournalEntry &entry, int language, const FormatAmountFn &formatAmount)
{
    const JournalBooking &b = entry.booking;
    // The card line reads "Card 100001 - add € 25,00 - 15-12-2026 10:23", with day and month
    // unpadded. The chip sentence comes before the question only when the chip was written before
    // sending.
    return kNoReply.pick(language) + QString::fromUtf16(kLineBreak) + kCard.pick(language)
        + QString::number(b.cardNumber) + QString::fromUtf16(kSeparator) + whatWasSent(b, language, formatAmount)
        + QString::fromUtf16(kSeparator) + b.time.toString(QStringLiteral("d-M-yyyy hh:mm"))
        + QString::fromUtf16(kLineBreak) + (b.chipWritten ? chipWrittenText(language) + u' ' : QString())
        + kCheckQuestion.pick(language);
}

QString chipWrittenText(int language)
{
    return kChipWritten.pick(language);
}

QString chipMayDifferText(long long cardNumber, int language, const std::optional<ChipBalances> &balances)
{
    // The balances sentence is added only when both balances were compared. Without it, the text
    // is card, separator, notice, blank line and question.
    QString text = kCard.pick(language) + QString::number(cardNumber) + QString::fromUtf16(kSeparator)
        + kChipDiffers.pick(language);
    if (balances)
        text += u' ' + kChipAndServer.pick(language).arg(balances->chip).arg(balances->service);
    return text + QString::fromUtf16(kLineBreak) + kChipCheckQuestion.pick(language);
}

QString journalUnavailableText(int language)
{
    return kUnavailable.pick(language);
}

void askAboutUncheckedBookings(SqliteBookingJournal &journal, const std::vector<JournalEntry> &entries,
                               int language, const FormatAmountFn &formatAmount,
                               const std::function<bool(const QString &text)> &confirmed)
{
    // Entries are asked in the order given, and each confirmation settles its entry at once. A
    // later "no" never undoes an earlier "yes", and unconfirmed entries stay in unchecked().
    for (const JournalEntry &entry : entries)
        if (confirmed(uncheckedBookingText(entry, language, formatAmount)))
            journal.confirmChecked(entry.id);
}

} // namespace transactions
