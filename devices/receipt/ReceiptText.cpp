/*
 * Builds a booking's receipt text from fixed tables of label-value parts. receiptText takes the
 * first kLayouts entry whose test passes, picks its add or subtract list from booking.add and
 * joins each part's label, value text from valueText and trailing separators, leaving out
 * withAmount parts when ShowAmount is off. The finished text is passed through the language's code
 * page and back.
 */
#include "ReceiptText.h"

#include "ReceiptProjectRules.h"

#include <CodePage.h>
#include <Language.h>

#include <array>
#include <span>

namespace devices {
namespace {

// The values a receipt text line can carry.
enum class Value {
    // Prints the label alone, as for the signature line.
    None,
    Date,        // D: "dd-mm-yyyy hh:nn"
    Name,        // N
    Card,        // P: padded with "0" to 5 digits
    Entered,     // R: FormatAmount of the entered cents
    Old,         // M, B, T: FormatAmount for a money balance, else the integer
    Booked,
    New,
    NewMoney,    // T, always FormatAmount
    // These ignore balanceIsMoney and always print the plain number.
    OldInt,      // plain integers
    EnteredInt,
    NewInt,
};

// One line part: label, value, then the text that follows it ("|" ends a line). A part marked
// `withAmount` is printed only when [Receipt] ShowAmount is on.
struct Part {
    const char16_t *label;
    Value value;
    const char16_t *after;
    bool withAmount = false;
};

// Project codes beginning with "3", in every language.
constexpr Part kSlovenianAdd[] = {
    {u"Datum           : ", Value::Date, u"||"},
    {u"Številka kartice: ", Value::Card, u"|"},
    {u"Znesek nakupa   : ", Value::Entered, u"|"},
    {u"Staro stanje    : ", Value::Old, u"|"},
    {u"Dodano          : ", Value::Booked, u"|"},
    {u"Novo stanje     : ", Value::NewMoney, u"||"},
    {u"Podpis", Value::None, u"||"},
};
// Each "|" in after ends a line, so "||" adds a blank line below the value.
constexpr Part kSlovenianSubtract[] = {
    {u"Datum           : ", Value::Date, u"||"},
    {u"Številka kartice: ", Value::Card, u"||"},
    {u"Staro stanje    : ", Value::Old, u"|"},
    {u"Odvzeto         : ", Value::Booked, u"|"},
    {u"Novo stanje     : ", Value::NewMoney, u"||"},
    {u"Podpis", Value::None, u"|||"},
};

// The Dutch lists end with "|", so no text follows the last bar and nothing is right-aligned; only
// these lists print the holder's name.
constexpr Part kDutchAdd[] = {
    {u"Datum       : ", Value::Date, u"|"},
    {u"Naam        : ", Value::Name, u"|"},
    {u"Pasnummer   : ", Value::Card, u"||"},
    {u"Bedrag: ", Value::Entered, u"|", true},
    {u"Oude saldo  : ", Value::Old, u"|"},
    {u"Bijgeboekt  : ", Value::Booked, u"|"},
    {u"Nieuw saldo : ", Value::New, u"|"},
};
constexpr Part kDutchSubtract[] = {
    {u"Datum       : ", Value::Date, u"|"},
    {u"Naam        : ", Value::Name, u"|"},
    {u"Pasnummer   : ", Value::Card, u"||"},
    {u"Oude saldo  : ", Value::Old, u"|"},
    {u"Afgeboekt   : ", Value::Booked, u"|"},
    {u"Nieuw saldo : ", Value::New, u"|"},
};

// An empty after on the last part leaves the new balance after the last "|", where layoutReceipt
// right-aligns it.
constexpr Part kFrenchAdd[] = {
    {u"Date         : ", Value::Date, u"||"},
    {u"Numéro carte : ", Value::Card, u"|"},
    {u"Montant: ", Value::Entered, u"|", true},
    {u"Vieux solde  : ", Value::Old, u"|"},
    {u"Ajouté       : ", Value::Booked, u"|"},
    {u"Nouveau solde: ", Value::New, u""},
};
constexpr Part kFrenchSubtract[] = {
    {u"Date         : ", Value::Date, u"||"},
    {u"Numéro carte : ", Value::Card, u"|"},
    {u"Montant      : ", Value::Entered, u"|"},
    {u"Vieux solde  : ", Value::Old, u"|"},
    {u"Déduit       : ", Value::Booked, u"|"},
    {u"Nouveau solde: ", Value::New, u""},
};

constexpr Part kEnglishAdd[] = {
    {u"Date       : ", Value::Date, u"||"},
    {u"Card number: ", Value::Card, u"|"},
    {u"Amount: ", Value::Entered, u"|", true},
    {u"Old balance: ", Value::Old, u"|"},
    {u"Added      : ", Value::Booked, u"|"},
    {u"New balance: ", Value::New, u""},
};
constexpr Part kEnglishSubtract[] = {
    {u"Date         : ", Value::Date, u"||"},
    {u"Card number  : ", Value::Card, u"|"},
    {u"Amount: ", Value::Entered, u"|", true},
    {u"Old balance  : ", Value::Old, u"|"},
    {u"Subtracted   : ", Value::Booked, u"|"},
    {u"New balance  : ", Value::New, u""},
};

// Project 900406, cards up to 100000, languages other than Dutch and French: points as integers.
constexpr Part kPointsAdd[] = {
    {u"Date       : ", Value::Date, u"||"},
    {u"Card number: ", Value::Card, u"|"},
    {u"Old balance: ", Value::OldInt, u"|"},
    {u"Added      : ", Value::EnteredInt, u" points|"},
    {u"New balance: ", Value::NewInt, u""},
};
constexpr Part kPointsSubtract[] = {
    {u"Date         : ", Value::Date, u"||"},
    {u"Card number  : ", Value::Card, u"|"},
    {u"Old balance  : ", Value::OldInt, u"|"},
    {u"Subtracted   : ", Value::EnteredInt, u" points|"},
    {u"New balance  : ", Value::NewInt, u""},
};

// Inclusive: card 100000 still gets the points layout, 100001 does not.
constexpr long long kPointsCardLimit = 100000;

// The layouts in the order they are tried; the last one takes every case.
struct Layout {
    bool (*applies)(const BookingReceipt &, const ReceiptTextContext &);
    std::span<const Part> add;
    std::span<const Part> subtract;
};

// Order decides overlaps: a project code starting with "3" beats any language, and Dutch or French
// beats the 900406 points rule, so a Dutch 900406 card uses the Dutch layout.
constexpr Layout kLayouts[] = {
    {[](const BookingReceipt &, const ReceiptTextContext &c) { return c.projectCode.starts_with('3'); },
     kSlovenianAdd, kSlovenianSubtract},
    {[](const BookingReceipt &, const ReceiptTextContext &c) { return c.language == terminal::kDutch; }, kDutchAdd,
     kDutchSubtract},
    {[](const BookingReceipt &, const ReceiptTextContext &c) { return c.language == terminal::kFrench; }, kFrenchAdd,
     kFrenchSubtract},
    {[](const BookingReceipt &b, const ReceiptTextContext &c) {
         // Only projects whose rule sets plainPointsCards, and only cards up to the limit.
         return receiptProjectRule(c.projectCode).plainPointsCards && b.cardNumber <= kPointsCardLimit;
     },
     kPointsAdd, kPointsSubtract},
    {[](const BookingReceipt &, const ReceiptTextContext &) { return true; }, kEnglishAdd, kEnglishSubtract},
};

QString valueText(Value value, const BookingReceipt &b, const AmountFormatter &format)
{
    // Old 1000 with 250 booked gives 1250 when adding and 750 when subtracting.
    const long long newBalance = b.add ? b.oldBalance + b.bookedValue : b.oldBalance - b.bookedValue;
    const auto balance = [&](long long v) {
        // Balances print as money only when balanceIsMoney; otherwise as plain integers.
        return b.balanceIsMoney ? receiptAmount(format, v) : QString::number(v);
    };
    switch (value) {
    case Value::None:
        return {};
    case Value::Date:
        // Minutes only, unlike the seconds of the layout's receiptMoment.
        return b.bookedAt.toString(QStringLiteral("dd-MM-yyyy HH:mm"));
    case Value::Name:
        return receiptHolderName(b);
    case Value::Card:
        // Zero-padded to at least five digits: 42 prints as "00042", and longer numbers are left
        // whole.
        return QStringLiteral("%1").arg(b.cardNumber, 5, 10, QLatin1Char('0'));
    case Value::Entered:
        return receiptAmount(format, b.enteredValue);
    case Value::Old:
        return balance(b.oldBalance);
    case Value::Booked:
        return balance(b.bookedValue);
    case Value::New:
        return balance(newBalance);
    case Value::NewMoney:
        return receiptAmount(format, newBalance);
    case Value::OldInt:
        return QString::number(b.oldBalance);
    case Value::EnteredInt:
        return QString::number(b.enteredValue);
    case Value::NewInt:
        return QString::number(newBalance);
    }
    return {};
}

} // namespace

QString receiptHolderName(const BookingReceipt &b)
{
    // A first name of one character after trimming, e.g. "J", falls back to the initials; empty
    // parts are skipped so no double spaces appear.
    const QString given = b.firstName.trimmed().size() >= 2 ? b.firstName.trimmed() : b.initials.trimmed();
    QStringList parts;
    for (const QString &part : {given, b.namePrefix.trimmed(), b.surname.trimmed()}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

QString receiptText(const BookingReceipt &booking, const ReceiptTextContext &context, const AmountFormatter &format)
{
    // Falls back to the last layout, whose test always passes, so layout is never null.
    const Layout *layout = &kLayouts[std::size(kLayouts) - 1];
    for (const Layout &candidate : kLayouts) {
        if (candidate.applies(booking, context)) {
            layout = &candidate;
            break;
        }
    }
    QString text;
    for (const Part &part : booking.add ? layout->add : layout->subtract) {
        // Parts flagged withAmount disappear entirely, including their separators, when ShowAmount
        // is off.
        if (part.withAmount && !context.showAmount)
            continue;
        text += QString::fromUtf16(part.label) + valueText(part.value, booking, format)
                + QString::fromUtf16(part.after);
    }
    // The receipt text is single-byte text: what the code page cannot carry becomes "?".
    return terminal::fromWire(terminal::toWire(text, context.language), context.language);
}

} // namespace devices
