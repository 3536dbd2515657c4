/*
 * Tests decideLookup, which takes a lookup response, a card record, terminal settings and a
 * context, and returns a LookupDecision. The decision holds the outcome, the status text and
 * colour, the panel, the form mode, sound, buttons, focus, message boxes and project extras. Each
 * Case starts from shopSettings, applies an optional settings change, and builds a context whose
 * date is fixed, so expiry checks do not depend on the clock. SetUp applies language 1 before each
 * test. A table test covers every card kind and refusal, and focused tests then cover message
 * boxes, buttons and focus, project extras and referral mode.
 */
#include <LookupDecision.h>

#include <Translations.h>

#include <gtest/gtest.h>

#include <functional>

using namespace terminal;

namespace {

// Fixed today for expiry: a gift card that expired yesterday is refused, and one expiring today
// still works.
const QDate kToday(2025, 6, 15);

TerminalSettings shopSettings()
{
    TerminalSettings s;
    s.ProjectCode = "220100";
    s.LanguageId = 1;
    s.OrganizationId = 1;
    s.OrganizationName = QStringLiteral("Demo Shop");
    s.title = QStringLiteral("Demo Shop");
    s.AuthorType = 2;
    s.AllowedUnregisteredTransactions = -1;
    return s;
}

CardRecord loyaltyWithHolder()
{
    // Registered loyalty card 100001 of organisation 1, holder "Jan de Vries", 12 transactions.
    CardRecord card;
    card.CardNumber = 100001;
    card.CardType = kLoyaltyCard;
    card.CardOrganizationId = 1;
    card.CustomerOrganizationId = 1;
    card.CustomerId = 1;
    card.HasNoCustomer = false;
    card.Balance = 1250;
    card.TransactionCount = 12;
    CustomerData holder;
    holder.firstName = QStringLiteral("Jan");
    holder.nameAdd = QStringLiteral("de");
    holder.name = QStringLiteral("Vries");
    card.customer = holder;
    return card;
}

CardRecord withoutHolder()
{
    // No CardType and no customer are set; its 2 transactions meet a limit of 2 (form None) and
    // stay below a limit of 3 (form Add).
    CardRecord card;
    card.CardNumber = 100002;
    card.CardOrganizationId = 1;
    card.Balance = 40;
    card.TransactionCount = 2;
    return card;
}

CardRecord giftCard(int balance, int transactions)
{
    // Balance and transaction count drive the gift card rules: 0 and 0 is a fresh card, a balance
    // above 0 has credit, and 0 with transactions is used up.
    CardRecord card;
    card.CardNumber = 100007;
    card.CardType = kGiftCard;
    card.CardOrganizationId = 1;
    card.Balance = balance;
    card.TransactionCount = transactions;
    return card;
}

CardLookupResponse cardReply()
{
    // A Card response with every other field left at its default.
    CardLookupResponse response;
    response.kind = CardLookupResponse::Kind::Card;
    return response;
}

CardLookupResponse errorReply(std::string code)
{
    CardLookupResponse response;
    // An error reply whose code picks the refusal text or message box.
    response.kind = CardLookupResponse::Kind::ErrorReply;
    response.errorCode = std::move(code);
    return response;
}

// One lookup: settings and card as the case changes them.
struct Case {
    const char *name;
    // Applied to a copy of shopSettings; an empty function leaves the base unchanged.
    std::function<void(TerminalSettings &)> settings;
    CardRecord card;
    CardLookupResponse response = cardReply();
    // Becomes the request's card number. Error texts show it without leading zeros ("000042" gives
    // 42) and leave it out for "000000".
    std::string cardNumber = "000000";
    // Expected
    LookupOutcome outcome;
    // nullopt means the decision sets no status, which is not the same as an empty text.
    std::optional<QString> status;
    std::optional<StatusColour> colour;
    CardPanel panel;
    FormMode form;
    // True expects the sound "dialog" and false an empty sound.
    bool dialogSound = false;
    // Expected statusToTransactionForm.
    bool toForm = false;
};

LookupDecision decide(const Case &c)
{
    // s lives in this frame and the context keeps only its address, so decideLookup must run
    // before decide returns.
    TerminalSettings s = shopSettings();
    if (c.settings)
        c.settings(s);
    LookupContext context;
    context.settings = &s;
    // The request takes its project from the changed settings, so a project change in a case
    // reaches the request too.
    context.request = {s.ProjectCode, c.cardNumber, "0000000000"};
    context.language = s.LanguageId;
    context.today = kToday;
    return decideLookup(context, c.response, c.card);
}

class LookupDecisionTest : public ::testing::Test {
protected:
    // Selects language 1 before each test.
    void SetUp() override { applyLanguage(1); }
};

} // namespace

TEST_F(LookupDecisionTest, EveryCardKindAndRefusal)
{
    const auto red = StatusColour::Red;
    // Returns a settings change that sets only the language id.
    const auto language = [](int id) { return [id](TerminalSettings &s) { s.LanguageId = id; }; };
    // Copies the card and applies one change, so a row can alter a base card inline.
    const auto withCard = [](CardRecord card, const std::function<void(CardRecord &)> &change) {
        change(card);
        return card;
    };
    const std::optional<QString> none;
    // Error replies 1006 and 1007 are refused in red with sound and move the status to the
    // transaction form, and French (5) gets no text. Any other code shows "Error <code>", and 1003
    // gets a message box instead of a status. Loyalty rows vary the unregistered limit, the
    // blacklist, hidden name data, company and prepaid cards, and projects 900406, 130128 and
    // 300002. Gift rows cover fresh, credited, used-up, reusable, expired, other-organisation and
    // project 120809 top-up cards.
    const Case cases[] = {
        // Error replies
        {"1006 with a number", {}, {}, errorReply("1006"), "000042", LookupOutcome::Refused,
         QStringLiteral("Card number 42 is invalid"), red, CardPanel::None, FormMode::None, true, true},
        {"1007 without a number, Dutch", language(0), {}, errorReply("1007"), "000000", LookupOutcome::Refused,
         QStringLiteral("Pasnummer is ongeldig"), red, CardPanel::None, FormMode::None, true, true},
        {"1006 in German", language(4), {}, errorReply("1006"), "000042", LookupOutcome::Refused,
         QStringLiteral("Kartennummer 42 ist ungültig"), red, CardPanel::None, FormMode::None, true, true},
        {"1006 in French keeps the text but turns red", language(5), {}, errorReply("1006"), "000042",
         LookupOutcome::Refused, none, red, CardPanel::None, FormMode::None, true, true},
        {"another code", {}, {}, errorReply("4501"), "000042", LookupOutcome::Refused, QStringLiteral("Error 4501"),
         red, CardPanel::None, FormMode::None, true, false},
        {"1003 is a message box", {}, {}, errorReply("1003"), "000042", LookupOutcome::Refused, none, red,
         CardPanel::None, FormMode::None, true, false},
        // Master card and gift card after it
        {"master card", {}, withCard(withoutHolder(), [](CardRecord &c) { c.CardType = kMasterCard; }), cardReply(),
         "000000", LookupOutcome::MasterCardSearch, none, std::nullopt, CardPanel::None, FormMode::None},
        {"gift card after master card", {},
         withCard(giftCard(500, 1), [](CardRecord &c) { c.PreviousCardType = kMasterCard; }), cardReply(), "000000",
         LookupOutcome::Refused, QStringLiteral("Note: This is a giftcard. You cannot use the master card."), red,
         CardPanel::None, FormMode::None, true, false},
        // Loyalty cards
        {"loyalty card with holder", {}, loyaltyWithHolder(), cardReply(), "000000", LookupOutcome::LoyaltyCard, none,
         std::nullopt, CardPanel::Customer, FormMode::Add},
        {"loyalty card without holder", {}, withoutHolder(), cardReply(), "000000", LookupOutcome::LoyaltyCard, none,
         std::nullopt, CardPanel::Customer, FormMode::Add},
        {"unregistered card at its limit", [](TerminalSettings &s) { s.AllowedUnregisteredTransactions = 2; },
         withoutHolder(), cardReply(), "000000", LookupOutcome::LoyaltyCard, none, std::nullopt, CardPanel::Customer,
         FormMode::None},
        {"unregistered card below its limit", [](TerminalSettings &s) { s.AllowedUnregisteredTransactions = 3; },
         withoutHolder(), cardReply(), "000000", LookupOutcome::LoyaltyCard, none, std::nullopt, CardPanel::Customer,
         FormMode::Add},
        {"blocked card", {}, withCard(loyaltyWithHolder(), [](CardRecord &c) { c.Blacklisted = true; }), cardReply(),
         "000000", LookupOutcome::LoyaltyCard, QStringLiteral("In blacklist"), red, CardPanel::Customer,
         FormMode::None, true},
        {"name and address hidden", [](TerminalSettings &s) { s.hidenawdata = true; }, loyaltyWithHolder(),
         cardReply(), "000000", LookupOutcome::LoyaltyCard, none, std::nullopt, CardPanel::None, FormMode::Add},
        {"company card elsewhere subtracts only", {},
         withCard(loyaltyWithHolder(), [](CardRecord &c) { c.CardType = kCompanyCard; }), cardReply(), "000000",
         LookupOutcome::LoyaltyCard, none, std::nullopt, CardPanel::Customer, FormMode::SubtractOnly},
        {"prepaid card", {}, withCard(loyaltyWithHolder(), [](CardRecord &c) { c.CardType = kPrepaidCard; }),
         cardReply(), "000000", LookupOutcome::LoyaltyCard, none, std::nullopt, CardPanel::Customer, FormMode::Add},
        {"900406 opens in subtract mode", [](TerminalSettings &s) { s.ProjectCode = "900406"; }, loyaltyWithHolder(),
         cardReply(), "000000", LookupOutcome::LoyaltyCard, none, std::nullopt, CardPanel::Customer,
         FormMode::Subtract},
        {"130128 scans products", [](TerminalSettings &s) { s.ProjectCode = "130128"; }, loyaltyWithHolder(),
         cardReply(), "000000", LookupOutcome::LoyaltyCard, none, std::nullopt, CardPanel::Customer, FormMode::None},
        {"130128 refuses holders of another organisation", [](TerminalSettings &s) { s.ProjectCode = "130128"; },
         withCard(loyaltyWithHolder(), [](CardRecord &c) { c.CustomerOrganizationId = 9; }), cardReply(), "000000",
         LookupOutcome::Refused, QStringLiteral("Jan de Vries is niet geregistreerd bij Demo Shop"), red,
         CardPanel::None, FormMode::None, true},
        // Special cards
        {"company card of 300002", [](TerminalSettings &s) { s.ProjectCode = "300002"; },
         withCard(loyaltyWithHolder(), [](CardRecord &c) { c.CardType = kCompanyCard; }), cardReply(), "000000",
         LookupOutcome::SpecialCard, none, std::nullopt, CardPanel::Special, FormMode::SubtractOnly},
        // Gift cards
        {"fresh gift card tops up", {}, giftCard(0, 0), cardReply(), "000000", LookupOutcome::GiftCard, none,
         std::nullopt, CardPanel::GiftCard, FormMode::AddOnly},
        {"gift card with credit", {}, giftCard(2000, 1), cardReply(), "000000", LookupOutcome::GiftCard, none,
         std::nullopt, CardPanel::GiftCard, FormMode::SubtractOnly},
        {"used-up gift card", {}, giftCard(0, 3), cardReply(), "000000", LookupOutcome::GiftCard,
         QStringLiteral("Error code: 1024"), red, CardPanel::GiftCard, FormMode::None, true, true},
        {"used-up gift card that may be reused", [](TerminalSettings &s) { s.SW_CANREUSEGIFTCARD = true; },
         giftCard(0, 3), cardReply(), "000000", LookupOutcome::GiftCard, none, std::nullopt, CardPanel::GiftCard,
         FormMode::AddOnly},
        {"expired gift card", {}, withCard(giftCard(2500, 1), [](CardRecord &c) { c.ExpiryDate = kToday.addDays(-1); }),
         cardReply(), "000000", LookupOutcome::GiftCard, QStringLiteral("Card is expired"), red, CardPanel::GiftCard,
         FormMode::None, true, true},
        {"gift card expiring today", {}, withCard(giftCard(2500, 1), [](CardRecord &c) { c.ExpiryDate = kToday; }),
         cardReply(), "000000", LookupOutcome::GiftCard, none, std::nullopt, CardPanel::GiftCard,
         FormMode::SubtractOnly},
        {"gift card of another organisation", [](TerminalSettings &s) { s.GIFTCARDORGREQ = true; },
         withCard(giftCard(2000, 1), [](CardRecord &c) { c.CardOrganizationId = 2; }), cardReply(), "000000",
         LookupOutcome::Refused, QStringLiteral("Gift card is not valid at Demo Shop"), red, CardPanel::None,
         FormMode::None, true, true},
        {"gift card of another organisation without the rule", {},
         withCard(giftCard(2000, 1), [](CardRecord &c) { c.CardOrganizationId = 2; }), cardReply(), "000000",
         LookupOutcome::GiftCard, none, std::nullopt, CardPanel::GiftCard, FormMode::SubtractOnly},
        {"gift card of no organisation", [](TerminalSettings &s) { s.GIFTCARDORGREQ = true; },
         withCard(giftCard(2000, 1), [](CardRecord &c) { c.CardOrganizationId = 0; }), cardReply(), "000000",
         LookupOutcome::GiftCard, none, std::nullopt, CardPanel::GiftCard, FormMode::SubtractOnly},
        {"empty gift card of another organisation", [](TerminalSettings &s) { s.GIFTCARDORGREQ = true; },
         withCard(giftCard(0, 0), [](CardRecord &c) { c.CardOrganizationId = 2; }), cardReply(), "000000",
         LookupOutcome::GiftCard, none, std::nullopt, CardPanel::GiftCard, FormMode::AddOnly},
        {"120809 tops up only at organisation 4", [](TerminalSettings &s) { s.ProjectCode = "120809"; },
         giftCard(0, 0), cardReply(), "000000", LookupOutcome::GiftCard,
         QStringLiteral("Gift card kan hier niet opgewaardeerd worden"), red, CardPanel::GiftCard, FormMode::None,
         true},
        {"120809 at organisation 4",
         [](TerminalSettings &s) {
             // Two settings at once need a block lambda.
             s.ProjectCode = "120809";
             s.OrganizationId = 4;
         },
         giftCard(0, 0), cardReply(), "000000", LookupOutcome::GiftCard, none, std::nullopt, CardPanel::GiftCard,
         FormMode::AddOnly},
        {"blocked gift card", {}, withCard(giftCard(2000, 1), [](CardRecord &c) { c.Blacklisted = true; }),
         cardReply(), "000000", LookupOutcome::GiftCard, QStringLiteral("In blacklist"), red, CardPanel::GiftCard,
         FormMode::None, true},
    };
    // Every checked field of the decision is compared for each row, optional status and colour
    // included.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LookupDecision d = decide(c);
        EXPECT_EQ(d.outcome, c.outcome);
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.colour, c.colour);
        EXPECT_EQ(d.panel, c.panel);
        EXPECT_EQ(d.form, c.form);
        EXPECT_EQ(d.sound, c.dialogSound ? QStringLiteral("dialog") : QString());
        EXPECT_EQ(d.statusToTransactionForm, c.toForm);
    }
}

TEST_F(LookupDecisionTest, MessageBoxesOfFailuresAndErrorReplies)
{
    // A failed call gives NoConnection and a fixed message box in the settings language; the raw
    // failureText is not shown here.
    Case failed{"failed", {}, {}, {}, "000000", LookupOutcome::NoConnection, {}, {}, CardPanel::None, FormMode::None};
    failed.response.kind = CardLookupResponse::Kind::Failed;
    failed.response.failureText = QStringLiteral("Couldn't connect to server");
    LookupDecision d = decide(failed);
    EXPECT_EQ(d.outcome, LookupOutcome::NoConnection);
    EXPECT_EQ(d.messageBox, QStringLiteral("No connection with server.\r\nCheck your internet connection."));
    EXPECT_FALSE(d.information);
    // Only the language changes, and the failed response is kept.
    failed.settings = [](TerminalSettings &s) { s.LanguageId = 0; };
    EXPECT_EQ(decide(failed).messageBox,
              QStringLiteral("Geen verbinding met server.\r\nControleer uw internet verbinding."));

    TerminalSettings s = shopSettings();
    // The true after the date turns on the mode where the raw failureText is shown, as an
    // information box.
    LookupContext diagnostic{&s, {}, 1, kToday, true};
    d = decideLookup(diagnostic, failed.response, {});
    EXPECT_EQ(d.messageBox, QStringLiteral("Couldn't connect to server"));
    EXPECT_TRUE(d.information);

    // Error 1003 explains a date mismatch in a message box instead of a status line.
    Case date{"1003", {}, {}, errorReply("1003"), "000000", {}, {}, {}, CardPanel::None, FormMode::None};
    EXPECT_EQ(decide(date).messageBox,
              QStringLiteral("The date of this computer is different from the date on the server.\r\n\r\n"
                             "Card data cannot be retreived."));
    Case master{"gift after master", {}, giftCard(0, 0), cardReply(), "000000", {}, {}, {}, CardPanel::None,
                FormMode::None};
    // A gift card read right after a master card gets the warning box, here in Dutch.
    master.card.PreviousCardType = kMasterCard;
    master.settings = [](TerminalSettings &settings) { settings.LanguageId = 0; };
    EXPECT_EQ(decide(master).messageBox,
              QStringLiteral("Let op: dit is een giftcard.\r\nU kunt de mastercard niet gebruiken."));
}

TEST_F(LookupDecisionTest, ButtonsAndFocusOfLoyaltyCards)
{
    Case holder{"holder", {}, loyaltyWithHolder(), cardReply(), "000000", {}, {}, {}, {}, {}};
    // A registered holder gets edit and reset, a panel that is enabled but not editable, focus on
    // Amount, and the after-card steps.
    LookupDecision d = decide(holder);
    EXPECT_EQ(d.buttons, (LookupButtons{.edit = true, .reset = true}));
    EXPECT_TRUE(d.customerPanelEnabled);
    EXPECT_FALSE(d.customerPanelEditable);
    EXPECT_EQ(d.focus, LookupFocus::Amount);
    EXPECT_TRUE(d.afterCardSteps);
    EXPECT_FALSE(d.forceForeground);
    EXPECT_TRUE(d.setRewardHeader);
    EXPECT_TRUE(d.disableSettingsButton);

    // AuthorType 1 removes the edit button and disables the customer panel.
    holder.settings = [](TerminalSettings &s) { s.AuthorType = 1; };
    d = decide(holder);
    EXPECT_FALSE(d.buttons.edit);
    EXPECT_FALSE(d.customerPanelEnabled);

    Case newCustomer{"new", {}, withoutHolder(), cardReply(), "000000", {}, {}, {}, {}, {}};
    // A card without a holder opens the panel for entry: save, cancel, link, postcode and reset,
    // plus the keyboard through ShowKeyboard, with focus on Surname and the window brought
    // forward.
    newCustomer.settings = [](TerminalSettings &s) {
        s.LanguageId = 0;
        s.ShowKeyboard = true;
    };
    d = decide(newCustomer);
    EXPECT_EQ(d.buttons, (LookupButtons{.save = true, .cancel = true, .link = true, .postcode = true, .reset = true,
                                        .keyboard = true}));
    EXPECT_TRUE(d.customerPanelEditable);
    EXPECT_TRUE(d.showKeyboard);
    EXPECT_EQ(d.focus, LookupFocus::Surname);
    EXPECT_TRUE(d.forceForeground);

    // This change replaces the previous one, so language and keyboard are back to the base.
    // AuthorType 0 without SW_LINKCUST leaves only reset, and focus stays on Amount.
    newCustomer.settings = [](TerminalSettings &s) {
        s.AuthorType = 0;
        s.SW_LINKCUST = false;
    };
    d = decide(newCustomer);
    EXPECT_EQ(d.buttons, (LookupButtons{.reset = true}));
    EXPECT_EQ(d.focus, LookupFocus::Amount);

    Case anonymous{"anonymous", {}, loyaltyWithHolder(), cardReply(), "000000", {}, {}, {}, {}, {}};
    anonymous.card.customer.reset();
    // An anonymous card with no customer keeps the edit button disabled.
    anonymous.card.anonymous = true;
    EXPECT_FALSE(decide(anonymous).buttons.editEnabled);
}

TEST_F(LookupDecisionTest, ProjectExtrasOfLoyaltyAndGiftCards)
{
    Case c{"900406", [](TerminalSettings &s) { s.ProjectCode = "900406"; }, loyaltyWithHolder(), cardReply(),
           "000000", {}, {}, {}, {}, {}};
    // Under 900406, adding is disabled for card 100000 and allowed for 100001.
    c.card.CardNumber = 100000;
    EXPECT_TRUE(decide(c).addDisabled);
    c.card.CardNumber = 100001;
    EXPECT_FALSE(decide(c).addDisabled);

    // Each settings function replaces the one before, so these projects are tested one at a time.
    c.settings = [](TerminalSettings &s) { s.ProjectCode = "140107"; };
    EXPECT_TRUE(decide(c).buttons.printCustomer);
    c.settings = [](TerminalSettings &s) { s.ProjectCode = "900405"; };
    EXPECT_TRUE(decide(c).partnerCheck);
    c.settings = [](TerminalSettings &s) { s.ProjectCode = "130128"; };
    EXPECT_TRUE(decide(c).productScanPanel);

    c.settings = [](TerminalSettings &s) { s.webcam = 1; };
    LookupDecision d = decide(c);
    EXPECT_TRUE(d.photoPanel);
    // The photo path is made from the project and the card number: images/img + 220100 + __ +
    // 100001 + .jpg.
    EXPECT_EQ(d.photoFile, QStringLiteral("images/img220100__100001.jpg"));

    c.settings = [](TerminalSettings &s) { s.AUTOMOTIVE = true; };
    // With AUTOMOTIVE, a plate in extraFields[0] alone gives the vehicle button; once
    // extraFields[1] is also filled, the vehicle panel shows instead.
    c.card.customer->extraFields[0] = QStringLiteral("12-AB-34");
    d = decide(c);
    EXPECT_TRUE(d.vehicleButton);
    EXPECT_FALSE(d.vehiclePanel);
    c.card.customer->extraFields[1] = QStringLiteral("01-01-2026");
    d = decide(c);
    EXPECT_FALSE(d.vehicleButton);
    EXPECT_TRUE(d.vehiclePanel);

    Case gift{"conversion", [](TerminalSettings &s) { s.SW_CANCONVERTGIFTCARD = true; s.SW_CANREUSEGIFTCARD = true; },
              giftCard(0, 2), cardReply(), "000000", {}, {}, {}, {}, {}};
    // Conversion needs both flags and a used gift card: 0 transactions hide it, and project 300019
    // hides it even with both flags.
    EXPECT_TRUE(decide(gift).buttons.conversion);
    gift.card.TransactionCount = 0;
    EXPECT_FALSE(decide(gift).buttons.conversion);
    gift.card.TransactionCount = 2;
    gift.settings = [](TerminalSettings &s) {
        s.ProjectCode = "300019";
        s.SW_CANCONVERTGIFTCARD = true;
        s.SW_CANREUSEGIFTCARD = true;
    };
    EXPECT_FALSE(decide(gift).buttons.conversion);
}

TEST_F(LookupDecisionTest, ReferralModeTakesOnlyTheFirstCard)
{
    TerminalSettings s = shopSettings();
    // Referral mode with referrerCardNumber 0 records the first card as the referrer. Once a
    // referrer number is set, the next card is handled as a normal loyalty card.
    LookupContext context{&s, {}, 1, kToday, false, true, 0};
    EXPECT_EQ(decideLookup(context, cardReply(), loyaltyWithHolder()).outcome, LookupOutcome::ReferrerRecorded);
    context.referrerCardNumber = 100001;
    EXPECT_EQ(decideLookup(context, cardReply(), withoutHolder()).outcome, LookupOutcome::LoyaltyCard);
}
