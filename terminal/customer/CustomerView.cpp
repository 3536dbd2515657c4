/*
 * Builds the text-only CustomerView for one card reply from the card record and the terminal
 * settings. ShowCardReply swaps null settings or card pointers for static defaults and fills the
 * card statistics first. It then fills the holder through fillHolder and, for AUTOMOTIVE
 * terminals, the vehicle texts, and finally the fields of the panel that the card type selects.
 * Project rules looked up by ProjectCode decide whether the balance is written as a whole number,
 * whether the days since the last visit are added and whether the reward header appears. Every
 * helper only writes into the view and touches no widget.
 */
#include "CustomerView.h"

#include "CustomerProjectRules.h"

#include <CardProjectRules.h>
#include <LanguageTexts.h>
#include <Stamps.h>
#include <Translations.h>

namespace terminal {
namespace {

constexpr int kNewCustomerLine = 2;
constexpr int kBirthdayKnownLine = 8;
constexpr int kBirthdayLine = 48;
constexpr int kLastVisitFirstDay = 50; // day number: 18 February 1900
constexpr int kGiftCardNumberDigits = 5;
constexpr int kVehicleModelMinLength = 5;

// Day and month are not zero-padded, so this text has no fixed width, unlike the "dd-MM-yyyy" form
// used for the gift-card expiry.
QString dayMonthYearShort(const QDate &date)
{
    return QStringLiteral("%1-%2-%3").arg(date.day()).arg(date.month()).arg(date.year());
}

// A date text that names a day after 18 February 1900; a null date otherwise.
QDate visitDate(const QString &text)
{
    const QDate date = parseDayMonthYear(text);
    // Text that does not parse, and dates on or before fromDayNumber(kLastVisitFirstDay), both
    // become a null QDate, so callers only need to test isValid.
    return date.isValid() && date > fromDayNumber(kLastVisitFirstDay) ? date : QDate();
}

QString companyName(const TerminalSettings &settings, int id)
{
    // companyListIndex counts from 1, with 0 meaning no match, so index - 1 addresses
    // settings.companies; an unmatched id gives an empty name.
    const int index = companyListIndex(settings, id);
    return index > 0 ? settings.companies[static_cast<std::size_t>(index - 1)].name : QString();
}

void fillHolder(CustomerView &view, const CustomerData &c, const CustomerViewInput &input, int language)
{
    view.sirName = c.name;
    view.firstLetters = c.firstLetters;
    view.nameAdd = c.nameAdd;
    view.firstName = c.firstName;
    // Values outside 0..2 fall back to 0, the empty entry, so the gender list never receives an
    // index it lacks.
    view.genderIndex = c.genderIndex >= 0 && c.genderIndex <= 2 ? c.genderIndex : 0;
    const BirthdayView birthday = birthdayView(c.birthDate, input.today, language);
    // With an unknown birth date, the birthday fields stay empty and birthdayLabel keeps the line
    // that ShowCardReply set before calling; the age is filled only on the birthday itself.
    if (birthday.known) {
        view.birthdayLabel = TranslationLine(kBirthdayKnownLine);
        view.dateBirth = birthday.birthDate;
        view.birthday = birthday.nextBirthday;
        view.birthdayToday = birthday.isToday;
        if (birthday.isToday)
            view.age = QString::number(birthday.age);
    }
    view.street = c.street;
    view.streetNbr = c.streetNbr;
    view.streetNbrAdd = c.streetNbrAdd;
    view.postcode = c.postcode;
    view.city = c.city;
    view.province = c.province;
    view.country = c.country;
    view.phone = c.phone;
    view.mobile = c.mobile;
    view.email = c.email;
    view.mailing = c.mailing;
    view.reference = c.reference;
    view.rewardPerUnit = c.pointsPerUnit;
    // This dereferences input.settings without a check; ShowCardReply passes its rebuilt input,
    // whose settings pointer is never null.
    view.companyIndex = companyListIndex(*input.settings, c.companyId);
    view.notes = c.info;
    view.extraFields = c.extraFields;
}

void fillVehicle(CustomerView &view, const CustomerData &c)
{
    const auto &x = c.extraFields;
    // The vehicle panel needs a model text longer than kVehicleModelMinLength characters in extra
    // field 0 and a non-empty field 4; a model of exactly five characters is skipped.
    if (x[0].size() <= kVehicleModelMinLength || x[4].isEmpty())
        return;
    fillVehicleTexts(view, c);
}

} // namespace

// Unlike fillVehicle, this sets vehicleShown without checking any field, so a caller that uses it
// directly decides itself whether the vehicle panel appears.
void fillVehicleTexts(CustomerView &view, const CustomerData &c)
{
    const auto &x = c.extraFields;
    view.vehicleShown = true;
    view.vehicleVersion = x[4];
    view.vehicleType = x[5] + QStringLiteral(", ") + x[6];
    view.vehicleDates = x[7] + QStringLiteral("  APK: ") + x[1];
    view.vehiclePrice = QStringLiteral("Cons. prijs incl. opties: ") + c.vehiclePrice;
    view.vehicleExchangePrice = QStringLiteral("Inruilwaarde: ") + c.vehicleExchangePrice;
    view.vehicleCo2 = QStringLiteral("CO2 uitstoot: ") + c.co2;
}

namespace {

QString balanceText(const TerminalSettings &s, const CardRecord &card, const AmountFormat &amounts)
{
    const int integerUpTo = customerProjectRule(s.ProjectCode).integerBalanceUpToCardNumber;
    // When a project sets a limit above 0, card numbers up to that limit show the raw balance:
    // with a limit of 1000, card 999 shows "1250" even when CurrencyDisplay is on.
    if (integerUpTo > 0 && card.CardNumber <= integerUpTo)
        return QString::number(card.Balance);
    return s.CurrencyDisplay ? formatCents(card.Balance, amounts) : QString::number(card.Balance);
}

void fillEntrance(CustomerView &view, const TerminalSettings &s, const CardRecord &card, const QDate &today)
{
    // The last visit from LastVisit replaces the card's lastTransaction text and stays empty if
    // that date is not usable.
    view.lastTransaction.clear();
    if (const QDate last = visitDate(card.LastVisit); last.isValid())
        view.lastTransaction = dayMonthYearShort(last);
    if (!customerProjectRule(s.ProjectCode).daysSinceLastVisit)
        return;
    // Cuts off any earlier "(N dni)" suffix before parsing, so "d-m-yyyy (3 dni)" becomes
    // "d-m-yyyy" and is not extended twice.
    const QString shown = view.lastTransaction.section(QLatin1Char('('), 0, 0).trimmed();
    if (const QDate last = visitDate(shown); last.isValid())
        view.lastTransaction = shown + QStringLiteral(" (") + daysSinceText(static_cast<int>(last.daysTo(today)))
            + QLatin1Char(')');
}

} // namespace

int companyListIndex(const TerminalSettings &settings, int id)
{
    // The match is textual: 7 becomes "7", which matches a company id "7" but not "07". The
    // returned position is one higher because list entry 0 is empty.
    const std::string wanted = std::to_string(id);
    for (std::size_t i = 0; i < settings.companies.size(); ++i)
        if (settings.companies[i].id == wanted)
            return static_cast<int>(i) + 1;
    return 0;
}

QString daysSinceText(int days)
{
    // Only exactly 1 takes "dan"; 0 and negative counts take "dni".
    return days == 1 ? QStringLiteral("1 dan") : QString::number(days) + QStringLiteral(" dni");
}

CustomerView ShowCardReply(const CustomerViewInput &input)
{
    // Function-local statics give an empty view instead of a null dereference when a pointer is
    // missing; in carries the non-null pointers on to fillHolder.
    static const TerminalSettings kDefaultSettings;
    static const CardRecord kEmptyCard;
    const TerminalSettings &s = input.settings ? *input.settings : kDefaultSettings;
    const CardRecord &card = input.card ? *input.card : kEmptyCard;
    const CustomerViewInput in{&s, &card, input.today, input.amounts, input.giftCardKinds};
    const int language = s.LanguageId;

    CustomerView view;
    view.blocked = card.Blacklisted;
    view.cardNumber = QString::number(card.CardNumber);
    view.referral = card.referral;
    view.balance = balanceText(s, card, input.amounts);
    view.balanceLabel = balancePrefix(language) + view.balance;
    view.nbrTransaction = QString::number(card.TransactionCount);
    view.firstTransaction = card.firstVisit;
    // This value is kept unless entrance mode lets fillEntrance overwrite it from LastVisit.
    view.lastTransaction = card.lastTransaction;
    view.totalSum = formatCents(card.TotalSum, input.amounts);
    if (s.isEntrance())
        fillEntrance(view, s, card, input.today);
    if (card.hasParentAccount)
        view.parentAccount = QString::number(card.ParentCardNumber) + QStringLiteral(": ") + card.parentCardName;
    // This default is set before fillHolder, which replaces it with the known-birthday line;
    // reversing the order would hide that line.
    view.birthdayLabel = TranslationLine(kBirthdayLine);
    if (s.showEventLabel)
        view.event = s.event.trimmed();

    // Cards without a customer skip every holder field. Anonymous holders get the fixed name and
    // lose editing, and a card whose customer pointer is null leaves the holder fields empty.
    if (!card.HasNoCustomer) {
        view.customerId = QString::number(card.CustomerId);
        if (card.anonymous) {
            view.sirName = QString::fromUtf16(kAnonymousName);
            view.editEnabled = false;
        } else if (card.customer) {
            fillHolder(view, *card.customer, in, language);
            if (s.AUTOMOTIVE)
                fillVehicle(view, *card.customer);
            if (customerProjectRule(s.ProjectCode).rewardPerUnitHeader) {
                // pointsPerUnit is parsed as text; anything non-numeric gives 0, and only a
                // positive percentage sets the header, so transactionHeader stays unset otherwise.
                const int reward = protocol::toIntDefault(card.customer->pointsPerUnit.toStdString(), 0);
                if (reward > 0)
                    view.transactionHeader = QStringLiteral("Ostvareni: ") + QString::number(reward) + QLatin1Char('%');
            }
        }
    }

    const bool specialProject = cardProjectRule(s.ProjectCode).specialCardPanel;
    switch (card.CardType) {
    case kGiftCard:
        view.credit = formatCents(card.Balance, input.amounts);
        // The number is zero-filled to kGiftCardNumberDigits: card 42 becomes "00042".
        view.giftCardNumber = QString::fromStdString(protocol::zeroFill(card.CardNumber, kGiftCardNumberDigits));
        if (card.ExpiryDate.isValid())
            view.expired = QStringLiteral("Expired: ") + card.ExpiryDate.toString(QStringLiteral("dd-MM-yyyy"));
        // An index outside giftCardKinds leaves giftCardType empty, which hides its label on the
        // gift-card panel.
        if (card.GiftCardTypeIndex >= 0 && card.GiftCardTypeIndex < input.giftCardKinds.size())
            view.giftCardType = input.giftCardKinds.at(card.GiftCardTypeIndex);
        if (!s.SW_GIFTCARDSPECS)
            view.company = companyName(s, card.CompanyCardIndex);
        view.cardNote = card.cardNote.trimmed();
        break;
    // Master cards fill no welcome or panel text here.
    case kMasterCard:
        break;
    case kCompanyCard:
        // Company cards of projects with the special panel put the holder's name into
        // specialWelcome and leave welcome empty.
        if (specialProject) {
            view.specialWelcome = holderName(card);
            break;
        }
        view.welcome = holderName(card);
        break;
    default:
        // Loyalty cards; prepaid and discount cards are shown the same way.
        if (card.HasNoCustomer) {
            // A loyalty card without a holder greets a new customer. The project's default country
            // is used only when non-empty; otherwise country stays empty, since no holder was
            // filled.
            view.welcome = TranslationLine(kNewCustomerLine);
            if (const QString country = newCustomerCountry(s.ProjectCode, language); !country.isEmpty())
                view.country = country;
        } else {
            view.welcome = holderName(card);
        }
        break;
    }
    return view;
}

} // namespace terminal
