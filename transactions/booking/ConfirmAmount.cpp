/*
 * Checks an entered booking value in a fixed order before the commit button shows. confirmAmount
 * reads the entry text and applies the project exceptions for the project code and organisation.
 * It may let the category dialog replace the value, then runs the refusals, and the first match
 * decides the result. refused and maximumExceeded build the refusal results, placementFor picks
 * where the commit button goes once a value is accepted, and amountOrInteger formats the amounts
 * in messages. commitRefusal is a separate, later gate on the value confirmAmount returned.
 */
#include "ConfirmAmount.h"

#include "BookingMessages.h"
#include "ProjectDeviations.h"

#include <TerminalSettings.h>
#include <CardTypes.h>

namespace transactions {
namespace {

using protocol::kCompanyCard;
using protocol::kLoyaltyCard;
using protocol::kGiftCard;

// Takes the language's text or nothing; nothing leaves status empty, so the status line keeps its
// text. The suffix is appended without a separator and the whole is trimmed.
ConfirmResult refused(const terminal::LanguageTexts &texts, int language, const QString &suffix = {})
{
    ConfirmResult r;
    r.kind = ConfirmResult::Kind::Refused;
    r.status = texts.pickOrKeep(language);
    if (r.status)
        *r.status = (*r.status + suffix).trimmed();
    return r;
}

ConfirmResult maximumExceeded(bool amountText, long long limit, int language, const FormatAmountFn &formatAmount)
{
    ConfirmResult r;
    r.kind = ConfirmResult::Kind::MaximumExceeded;
    r.message = maximumExceededMessage(amountText, amountOrInteger(limit, amountText, formatAmount), language);
    return r;
}

CommitPlacement placementFor(const ConfirmInput &in, const terminal::TerminalSettings &s, const ProjectDeviations &d)
{
    // Checked first: a gift card still at 0, with companies shown or gift-card specifics on, goes
    // to the gift card row even where the note would otherwise be asked for.
    if (in.cardType == kGiftCard && in.balance == 0 && (s.showcompanies != 0 || s.SW_GIFTCARDSPECS))
        return CommitPlacement::GiftCardRow;
    if (s.showtransactionnote && !d.pelicanBonus)
        return CommitPlacement::BelowNote;
    if (d.pelicanBonus && in.cardType == kLoyaltyCard)
        return CommitPlacement::BelowPelicanBonus;
    return CommitPlacement::NoteRow;
}

} // namespace

QString amountOrInteger(long long value, bool currencyDisplay, const FormatAmountFn &formatAmount)
{
    if (currencyDisplay && formatAmount)
        return formatAmount(value, true).trimmed();
    return QString::number(value);
}

ConfirmResult confirmAmount(const ConfirmInput &in, const terminal::TerminalSettings &s,
                            const FormatAmountFn &formatAmount, const CategoryDialogFn &categoryDialog)
{
    using namespace bookingtexts;
    const ProjectDeviations d = projectDeviations(s.ProjectCode, s.OrganizationId);

    if (in.cardType == kCompanyCard && in.add)
        return refused(kSubtractOnly, in.language);

    long long value = AmountEntry::valueOf(in.entryText);
    const bool loyaltyCard = in.cardType == kLoyaltyCard;

    // The add limit shows as money when the entry is in cents, the subtract limit when the card
    // shows currency; a negative limit turns its check off. Example: limit 5000 and 5001 entered
    // on a loyalty card gives MaximumExceeded.
    if (in.add && loyaltyCard && s.terminalmaxpositive >= 0 && value > s.terminalmaxpositive)
        return maximumExceeded(in.mode == EntryMode::Cents, s.terminalmaxpositive, in.language, formatAmount);
    if (!in.add && loyaltyCard && s.terminalmaxnegative >= 0 && value > s.terminalmaxnegative)
        return maximumExceeded(in.currencyDisplay, s.terminalmaxnegative, in.language, formatAmount);

    // The conversions come before the refusals, so the refusals see the converted value: with
    // multipliesAddsBy100 an add of 12 is checked and returned as 1200. A gift top-up outside
    // giftTopUpRange becomes 0 and is then refused as invalid unless zero values are allowed.
    if (in.add && d.multipliesAddsBy100)
        value *= 100;
    if (in.add && in.cardType == kGiftCard && d.giftTopUpRange && !d.giftTopUpRange->contains(value))
        value = 0;

    QString note;
    bool categoryPoints = false;
    if (in.add && d.categoryDialog && categoryDialog) {
        const std::optional<FuelCategory> category = categoryDialog(int(value));
        if (!category || category->value < 1) {
            ConfirmResult r;
            r.kind = ConfirmResult::Kind::CategoryRefused;
            r.status = QStringLiteral("entr\u00e9e ne donne pas de points");
            return r;
        }
        value = category->value;
        note = category->name;
        categoryPoints = true;
    }

    ConfirmResult r;
    // The first matching refusal wins. Example: balance 1250 and a subtraction of 1251 is refused
    // for insufficient balance; reward type 1 with unit 100 refuses an add of 99 on a loyalty
    // card.
    if (value == 0 && !d.zeroValueAllowed)
        r = refused(kInvalidInput, in.language);
    else if (!in.add && in.balance - value < 0)
        r = refused(kInsufficientBalance, in.language);
    else if (in.add && s.rewardtype == 1 && value < s.rewardunit && !s.exactreward && !in.rewardExemption && loyaltyCard
             && !categoryPoints) // points are no purchase amount: the reward unit does not apply
        r = refused(kInputTooSmall, in.language);
    else if (!in.add && in.balance < s.requiredbalance && !(d.smallCardsWholeNumbers && in.cardNumber <= kLinkedCardOffset))
        r = refused(kRequiredBalance, in.language,
                    amountOrInteger(s.requiredbalance, in.currencyDisplay, formatAmount));
    else {
        r.kind = ConfirmResult::Kind::Accepted;
        r.note = note;
        r.placement = placementFor(in, s, d);
    }
    // Set on refusals too, so the caller sees the converted value; the early returns above leave
    // it at 0.
    r.enteredValue = value;
    r.categoryPoints = categoryPoints;
    return r;
}

std::optional<QString> commitRefusal(const ProjectDeviations &deviations, long long enteredValue)
{
    if (deviations.commitRange && !deviations.commitRange->contains(enteredValue))
        return QString::fromUtf16(bookingtexts::kCommissionRange);
    return std::nullopt;
}

} // namespace transactions
