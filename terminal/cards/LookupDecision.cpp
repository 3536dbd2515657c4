/*
 * Turns the outcome of one card-service call, plus the card record read from it, into a
 * LookupDecision that says what the main form should show, without touching any screen.
 * decideLookup picks the settings and the project's CardProjectRule and builds a Decider that
 * holds references to them and the decision being filled. A failed call or an error reply ends
 * there. A card reply goes through cardReply, which runs its refusals in a fixed order and then
 * branches on the effective card type into the loyalty, gift or special steps. Every path moves
 * `d` out, so each Decider yields exactly one decision.
 */
#include "LookupDecision.h"

#include "CardProjectRules.h"
#include "LookupTexts.h"

#include <Translations.h>

namespace terminal {
namespace {

constexpr int kBlacklistedStatusLine = 31;
constexpr int kNewCustomerLine = 2;
const QString kDialogSound = QStringLiteral("dialog");

// Holds references only, so the context, settings, card and rule must outlive it, as they do
// inside decideLookup. `d` is moved out on every return, so a Decider must not be asked twice.
struct Decider {
    const LookupContext &ctx;
    const TerminalSettings &s;
    const CardRecord &card;
    const CardProjectRule &rule;
    LookupDecision d;

    // A refusal: red status line, optionally copied to the transaction form, and "dialog".
    LookupDecision refuse(std::optional<QString> text, bool toForm)
    {
        // A null text keeps whatever `d.status` already holds. For example, a blacklisted gift
        // card refused for its organisation in a language without that text still shows the
        // blacklisted line, now in red.
        if (text)
            d.status = std::move(text);
        d.colour = StatusColour::Red;
        d.statusToTransactionForm = toForm;
        d.sound = kDialogSound;
        return std::move(d);
    }

    LookupDecision errorReply(const std::string &code)
    {
        d.outcome = LookupOutcome::Refused;
        // 1003 gives only a message box and leaves the status text alone. 1006 and 1007 also copy
        // the status to the transaction form. Any other code shows as "Error <code>".
        if (code == "1003") {
            d.messageBox = lookuptexts::dateMismatchMessage(ctx.language);
            return refuse(std::nullopt, false);
        }
        if (code == "1006" || code == "1007")
            return refuse(lookuptexts::invalidCardStatus(ctx.language, ctx.request.cardNumber), true);
        return refuse(lookuptexts::errorCodeStatus(code), false);
    }

    QString welcomeLine() const
    {
        return card.HasNoCustomer ? TranslationLine(kNewCustomerLine) : holderName(card);
    }

    LookupDecision cardReply()
    {
        d.disableSettingsButton = true;
        // Checked before the master-card branch and before any blacklist handling, so this refusal
        // wins over every other outcome.
        if (card.CardType == kGiftCard && card.PreviousCardType == kMasterCard) {
            d.outcome = LookupOutcome::Refused;
            d.messageBox = lookuptexts::giftAfterMasterMessage(ctx.language);
            return refuse(lookuptexts::giftAfterMasterStatus(ctx.language), false);
        }
        if (card.CardType == kMasterCard) {
            d.outcome = LookupOutcome::MasterCardSearch;
            return std::move(d);
        }
        // In referral mode the first card only records the referrer; no blacklist, organisation or
        // type checks run for it.
        if (ctx.referralMode && ctx.referrerCardNumber == 0) {
            d.outcome = LookupOutcome::ReferrerRecorded;
            return std::move(d);
        }
        // A blocked card is not refused here: the status turns red and the type step still opens
        // its panel, then stops before any form.
        if (card.Blacklisted) {
            d.status = TranslationLine(kBlacklistedStatusLine);
            d.colour = StatusColour::Red;
        }
        // All four conditions must hold. A card with organisation 0 or a balance of 0 passes, so
        // an empty card of another organisation can still be topped up.
        if (s.GIFTCARDORGREQ && card.CardType == kGiftCard && card.CardOrganizationId >= 1 && card.Balance >= 1
            && card.CardOrganizationId != s.OrganizationId) {
            d.outcome = LookupOutcome::Refused;
            return refuse(lookuptexts::giftCardNotValidAt(ctx.language, s.OrganizationName), true);
        }
        d.buttons.printCustomer = rule.printsCustomerData;
        // A record whose CustomerOrganizationId keeps its default of -1 never matches a real
        // organisation, so under this rule it is refused. welcomeLine then names the new-customer
        // line instead of a holder.
        if (rule.holderOfOwnOrganisationOnly && card.CustomerOrganizationId != s.OrganizationId) {
            d.outcome = LookupOutcome::Refused;
            return refuse(lookuptexts::notRegisteredAt(welcomeLine(), s.title), false);
        }
        // Prepaid counts as loyalty, and a company card reaches specialCard only when the rule has
        // a special panel; otherwise it goes to loyaltyCard and opens subtract-only there.
        switch (card.effectiveType(rule.specialCardPanel)) {
        case kGiftCard:
            return giftCard();
        case kCompanyCard:
            return specialCard();
        default:
            // Loyalty and prepaid cards; discount cards and unknown types are shown the same way.
            return loyaltyCard();
        }
    }

    void afterCard()
    {
        d.afterCardSteps = true;
        d.forceForeground = card.HasNoCustomer;
        d.partnerCheck = rule.partnerCheck;
    }

    LookupDecision loyaltyCard()
    {
        d.outcome = LookupOutcome::LoyaltyCard;
        // Only an unregistered loyalty card counts as new. Prepaid and company cards without a
        // holder get no save button.
        const bool newCustomer = card.HasNoCustomer && card.CardType == kLoyaltyCard;
        if (!card.Blacklisted) {
            if (s.AuthorType > 0 && newCustomer) {
                d.buttons.save = true;
                d.buttons.cancel = true;
                d.customerPanelEditable = true;
            }
            if (s.AuthorType == 2 && !card.HasNoCustomer && card.CardType == kLoyaltyCard)
                d.buttons.edit = true;
        }
        d.buttons.postcode = ctx.language == 0 && d.buttons.save;
        d.buttons.editEnabled = !card.anonymous;
        d.buttons.link = newCustomer && s.SW_LINKCUST && !card.Blacklisted;
        d.customerPanelEnabled = d.buttons.save || d.buttons.edit;
        // The panel wins when extra field 1 has text. The button appears only when field 1 is
        // blank and field 0 is not.
        if (s.AUTOMOTIVE && card.customer) {
            d.vehiclePanel = !card.customer->extraFields[1].trimmed().isEmpty();
            d.vehicleButton = !d.vehiclePanel && !card.customer->extraFields[0].trimmed().isEmpty();
        }
        const bool panelHidden = s.hidenawdata && card.CardType == kLoyaltyCard;
        // The panel shows unless hidenawdata hides it for loyalty cards or AuthorType is below -1.
        d.panel = !panelHidden && s.AuthorType >= -1 ? CardPanel::Customer : CardPanel::None;
        d.buttons.reset = true;
        // A blocked loyalty card keeps its panel and reset button but gets no form, photo, focus
        // or after-card steps.
        if (card.Blacklisted) {
            d.sound = kDialogSound;
            return std::move(d);
        }
        if (s.webcam > 0 && (d.buttons.edit || d.buttons.save)) {
            d.photoPanel = true;
            d.photoFile = cardPhotoFile(s.ProjectCode, card.CardNumber);
        }
        const int allowed = s.AllowedUnregisteredTransactions;
        // -1 lifts the limit and a registered card always passes. Otherwise, with a limit of 3, an
        // unregistered card with 2 transactions gets a form and one with 3 gets none. A limit of 0
        // blocks every unregistered card.
        if (allowed == -1 || !card.HasNoCustomer || card.TransactionCount < allowed) {
            // First match wins: the product scan replaces the form, then company cards spend only,
            // then the project's subtract start, and otherwise add.
            if (rule.productScanReplacesForm) {
                d.productScanPanel = true;
            } else if (card.CardType == kCompanyCard) {
                d.form = FormMode::SubtractOnly;
            } else if (rule.startsInSubtractMode) {
                d.form = FormMode::Subtract;
                d.addDisabled = card.CardNumber < rule.addDisabledBelowCardNumber;
            } else {
                d.form = FormMode::Add;
            }
        }
        d.setRewardHeader = true;
        d.applyProjectRules = true;
        // A new customer who can be saved is typed first, so focus goes to the surname; everyone
        // else starts at the amount.
        if (card.HasNoCustomer && d.buttons.save) {
            d.buttons.keyboard = true;
            d.showKeyboard = s.ShowKeyboard;
            d.focus = LookupFocus::Surname;
        } else {
            d.focus = LookupFocus::Amount;
        }
        afterCard();
        return std::move(d);
    }

    LookupDecision giftCard()
    {
        d.outcome = LookupOutcome::GiftCard;
        d.panel = CardPanel::GiftCard;
        if (card.Blacklisted) {
            d.sound = kDialogSound;
            return std::move(d);
        }
        // Only a valid expiry date is checked, and only days after it are refused, so the expiry
        // day itself still works.
        if (card.ExpiryDate.isValid() && ctx.today > card.ExpiryDate)
            return refuse(lookuptexts::cardExpired(), true);
        if (card.Balance == 0 && card.TransactionCount > 0 && !s.SW_CANREUSEGIFTCARD)
            return refuse(lookuptexts::giftCardUsedUp(), true);
        // A card with credit can only be spent. A balance of 0 or below falls through to the
        // top-up path.
        if (card.Balance > 0) {
            d.form = FormMode::SubtractOnly;
            return std::move(d);
        }
        if (rule.topUpOnlyAtOrganisation != 0 && s.OrganizationId != rule.topUpOnlyAtOrganisation)
            return refuse(lookuptexts::giftCardNoTopUp(), false);
        d.form = FormMode::AddOnly;
        // Conversion is offered only for a card that has been used before.
        d.buttons.conversion = s.SW_CANCONVERTGIFTCARD && !rule.noGiftCardConversion && card.TransactionCount > 0;
        return std::move(d);
    }

    LookupDecision specialCard()
    {
        d.outcome = LookupOutcome::SpecialCard;
        d.panel = CardPanel::Special;
        if (card.Blacklisted) {
            // A blocked card books nothing: the panel shows it blocked and no form opens.
            d.sound = kDialogSound;
            return std::move(d);
        }
        // Unlike giftCard, the special and loyalty steps end with the after-card steps.
        d.form = FormMode::SubtractOnly;
        afterCard();
        return std::move(d);
    }
};

} // namespace

LookupDecision decideLookup(const LookupContext &context, const CardLookupResponse &response, const CardRecord &card)
{
    // Without settings, a default-constructed set is used, and the rule comes from its project
    // code.
    static const TerminalSettings kDefaults;
    const TerminalSettings &settings = context.settings ? *context.settings : kDefaults;
    Decider decider{context, settings, card, cardProjectRule(settings.ProjectCode), {}};
    switch (response.kind) {
    case CardLookupResponse::Kind::Failed:
        decider.d.outcome = LookupOutcome::NoConnection;
        // Diagnostic mode shows the client's own failure text as an information box; otherwise the
        // user sees the localised no-connection message.
        decider.d.information = context.diagnosticMode;
        decider.d.messageBox =
            context.diagnosticMode ? response.failureText : lookuptexts::noConnectionMessage(context.language);
        return std::move(decider.d);
    case CardLookupResponse::Kind::ErrorReply:
        return decider.errorReply(response.errorCode);
    case CardLookupResponse::Kind::Card:
        break;
    }
    return decider.cardReply();
}

QString cardPhotoFile(const std::string &projectCode, int cardNumber)
{
    // The number is written without padding, so project "220100" and card 42 give
    // "images/img220100__42.jpg".
    return QStringLiteral("images/img") + QString::fromStdString(projectCode) + QStringLiteral("__")
        + QString::number(cardNumber) + QStringLiteral(".jpg");
}

} // namespace terminal
