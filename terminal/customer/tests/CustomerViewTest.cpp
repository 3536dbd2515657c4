/*
 * Tests ShowCardReply, which turns settings, a card record and a reference day into the
 * CustomerView the panels display. Each case starts from the settings helper (project 220100,
 * English, two companies) and the jan holder card, then changes one thing: project, language, card
 * type or holder. The view helper passes the currency text for the settings' language and project,
 * so amounts follow currencyText's rules. The fixture applies language 1 before each test, so
 * captions are English unless a test switches them.
 */
#include <CustomerView.h>

#include <Translations.h>

#include <gtest/gtest.h>

using namespace terminal;

namespace {

// A fixed reference day keeps dates, expiry checks and day counts stable. On this day 14 March
// 2025 has already passed, so the next birthday falls in 2026.
const QDate kToday(2025, 6, 15);

TerminalSettings settings(const char *project = "220100", int language = 1)
{
    TerminalSettings s;
    s.ProjectCode = project;
    s.LanguageId = language;
    s.companies = {{"1", QStringLiteral("Demo Shop Centre")}, {"2", QStringLiteral("Demo Shop Station")}};
    return s;
}

// Amounts are in cents: Balance 1250 is shown as it stands, while TotalSum 15600 is shown as "€
// 156,00" in the first test.
CardRecord jan()
{
    CardRecord card;
    card.CardNumber = 100001;
    card.CustomerId = 1;
    card.HasNoCustomer = false;
    card.Balance = 1250;
    card.TransactionCount = 12;
    card.TotalSum = 15600;
    card.firstVisit = QStringLiteral("11-05-2024");
    card.lastTransaction = QStringLiteral("12-06-2025");
    card.LastVisit = card.lastTransaction;
    CustomerData c;
    c.firstName = QStringLiteral("Jan");
    c.firstLetters = QStringLiteral("J.");
    c.nameAdd = QStringLiteral("de");
    c.name = QStringLiteral("Vries");
    c.genderIndex = 1;
    c.birthDate = QStringLiteral("14-03-1985");
    c.country = QStringLiteral("Nederland");
    c.companyId = 2;
    c.mailing = true;
    c.extraFields[2] = QStringLiteral("Gold");
    card.customer = c;
    return card;
}

// kinds are the gift card type names that GiftCardTypeIndex picks from.
CustomerView view(const TerminalSettings &s, const CardRecord &card, QStringList kinds = {})
{
    return ShowCardReply({&s, &card, kToday, {currencyText(s.LanguageId, {}, s.ProjectCode)}, std::move(kinds)});
}

class CustomerViewTest : public ::testing::Test {
protected:
    void SetUp() override { applyLanguage(1); }
};

} // namespace

TEST_F(CustomerViewTest, LoyaltyCardWithHolder)
{
    const TerminalSettings s = settings();
    const CustomerView v = view(s, jan());
    EXPECT_EQ(v.welcome, QStringLiteral("Jan de Vries"));
    EXPECT_EQ(v.cardNumber, QStringLiteral("100001"));
    // CurrencyDisplay is off here, so the balance stays a plain number while the total sum is
    // still written as money.
    EXPECT_EQ(v.balance, QStringLiteral("1250"));
    EXPECT_EQ(v.balanceLabel, QStringLiteral("Balance: 1250"));
    EXPECT_EQ(v.totalSum, QStringLiteral("€ 156,00"));
    EXPECT_EQ(v.nbrTransaction, QStringLiteral("12"));
    EXPECT_EQ(v.lastTransaction, QStringLiteral("12-06-2025"));
    EXPECT_EQ(v.customerId, QStringLiteral("1"));
    EXPECT_EQ(v.sirName, QStringLiteral("Vries"));
    EXPECT_EQ(v.genderIndex, 1);
    EXPECT_EQ(v.birthdayLabel, QStringLiteral("Date of birth / Birthday"));
    EXPECT_EQ(v.dateBirth, QStringLiteral("14-3-1985"));
    EXPECT_EQ(v.birthday, QStringLiteral("Saturday 14 March 2026"));
    EXPECT_EQ(v.companyIndex, 2);
    EXPECT_TRUE(v.mailing);
    EXPECT_EQ(v.extraFields[2], QStringLiteral("Gold"));
    EXPECT_TRUE(v.editEnabled);
    EXPECT_FALSE(v.blocked);
}

TEST_F(CustomerViewTest, MoneyProjectsAndTheirExceptions)
{
    TerminalSettings s = settings("220200", 0);
    s.CurrencyDisplay = true;
    CardRecord card = jan();
    card.Balance = -1250;
    // A negative balance is shown in brackets. Language 0 captions it Saldo and language 4
    // Guthaben.
    EXPECT_EQ(view(s, card).balanceLabel, QStringLiteral("Saldo: (€ 12,50)"));
    s.LanguageId = 4;
    EXPECT_EQ(view(s, card).balanceLabel, QStringLiteral("Guthaben: (€ 12,50)"));

    // Under 900406, card number 100000 keeps a plain balance while 100001 gets the currency
    // format.
    s = settings("900406");
    s.CurrencyDisplay = true;
    card.Balance = 1250;
    card.CardNumber = 100000;
    EXPECT_EQ(view(s, card).balance, QStringLiteral("1250"));
    card.CardNumber = 100001;
    EXPECT_EQ(view(s, card).balance, QStringLiteral("€ 12,50"));

    // For 102080 the header shows the points per unit as a percentage, and a value of 0 gives no
    // header at all.
    s = settings("102080");
    card.customer->pointsPerUnit = QStringLiteral("7");
    EXPECT_EQ(view(s, card).transactionHeader, QStringLiteral("Ostvareni: 7%"));
    card.customer->pointsPerUnit = QStringLiteral("0");
    EXPECT_FALSE(view(s, card).transactionHeader);
}

TEST_F(CustomerViewTest, AnonymousHolderAndCardsWithoutHolder)
{
    const TerminalSettings s = settings();
    CardRecord anonymous = jan();
    // An anonymous holder shows NN as surname, cannot be edited, and the birthday part drops out
    // of the label.
    anonymous.customer.reset();
    anonymous.anonymous = true;
    CustomerView v = view(s, anonymous);
    EXPECT_EQ(v.sirName, QStringLiteral("NN"));
    EXPECT_FALSE(v.editEnabled);
    EXPECT_EQ(v.birthdayLabel, QStringLiteral("Date of birth"));

    // A card without holder data welcomes a new customer. The preselected country then depends on
    // both project and language, as the following lines show.
    CardRecord fresh;
    fresh.CardNumber = 100002;
    v = view(s, fresh);
    EXPECT_EQ(v.welcome, QStringLiteral("New customer"));
    EXPECT_EQ(v.customerId, QString());
    EXPECT_EQ(v.country, QString()); // English shops preselect no country
    EXPECT_EQ(view(settings("220100", 0), fresh).country, QStringLiteral("Nederland"));
    EXPECT_EQ(view(settings("650101", 5), fresh).country, QStringLiteral("Belgique"));
    EXPECT_EQ(view(settings("650101", 2), fresh).country, QString());
    EXPECT_EQ(view(settings("900101", 1), fresh).country, QStringLiteral("Surinam"));
    EXPECT_EQ(view(settings("121227", 1), fresh).country, QStringLiteral("Suriname"));
}

TEST_F(CustomerViewTest, GiftCards)
{
    TerminalSettings s = settings();
    CardRecord gift;
    // Card number 14 is padded to five digits, and the type name comes from kinds at index 1.
    gift.CardNumber = 14;
    gift.CardType = kGiftCard;
    gift.Balance = 2500;
    gift.GiftCardTypeIndex = 1;
    gift.CompanyCardIndex = 2;
    // The note is shown trimmed. An expiry date before the reference day is shown as expired.
    gift.cardNote = QStringLiteral(" For Anna ");
    gift.ExpiryDate = QDate(2025, 6, 1);
    const QStringList kinds{QStringLiteral("Small"), QStringLiteral("Large")};
    CustomerView v = view(s, gift, kinds);
    EXPECT_EQ(v.credit, QStringLiteral("€ 25,00"));
    EXPECT_EQ(v.giftCardNumber, QStringLiteral("00014"));
    EXPECT_EQ(v.giftCardType, QStringLiteral("Large"));
    EXPECT_EQ(v.company, QStringLiteral("Demo Shop Station"));
    EXPECT_EQ(v.cardNote, QStringLiteral("For Anna"));
    EXPECT_EQ(v.expired, QStringLiteral("Expired: 01-06-2025"));

    // With SW_GIFTCARDSPECS set and a type index past the two kinds, both company and type come
    // out empty.
    s.SW_GIFTCARDSPECS = true;
    gift.GiftCardTypeIndex = 5;
    v = view(s, gift, kinds);
    EXPECT_EQ(v.company, QString());
    EXPECT_EQ(v.giftCardType, QString());
    gift.ExpiryDate = {};
    EXPECT_EQ(view(s, gift).expired, QString());
}

TEST_F(CustomerViewTest, EntranceModeShowsTheLastVisit)
{
    TerminalSettings s = settings();
    // In entrance mode the last visit is shown without leading zeros, and 01-01-1900 counts as no
    // visit.
    s.programtype = QStringLiteral("entrance");
    CardRecord card = jan();
    card.LastVisit = QStringLiteral("12-06-2025");
    EXPECT_EQ(view(s, card).lastTransaction, QStringLiteral("12-6-2025"));
    card.LastVisit = QStringLiteral("01-01-1900");
    EXPECT_EQ(view(s, card).lastTransaction, QString());

    // 300024 adds the days since the visit: 15 June minus 12 June gives 3 dni, and 1 day gives the
    // singular dan.
    s.ProjectCode = "300024";
    card.LastVisit = QStringLiteral("12-06-2025");
    EXPECT_EQ(view(s, card).lastTransaction, QStringLiteral("12-6-2025 (3 dni)"));
    card.LastVisit = QStringLiteral("14-06-2025");
    EXPECT_EQ(view(s, card).lastTransaction, QStringLiteral("14-6-2025 (1 dan)"));
}

TEST_F(CustomerViewTest, ParentAccountVehicleAndSpecialPanel)
{
    TerminalSettings s = settings();
    CardRecord card = jan();
    card.hasParentAccount = true;
    card.ParentCardNumber = 100001;
    card.parentCardName = QStringLiteral("Jan de Vries");
    EXPECT_EQ(view(s, card).parentAccount, QStringLiteral("100001: Jan de Vries"));

    // With AUTOMOTIVE the vehicle lines are built from the holder's extra fields and the vehicle
    // price. Shortening the first extra field hides the panel.
    s.AUTOMOTIVE = true;
    auto &x = card.customer->extraFields;
    x = {QStringLiteral("12-AB-34"), QStringLiteral("01-02-2026"), {}, {}, QStringLiteral("1.6 Sport"),
         QStringLiteral("Automaat"), QStringLiteral("Blauw"), QStringLiteral("2019")};
    card.customer->vehiclePrice = QStringLiteral("25000");
    CustomerView v = view(s, card);
    EXPECT_TRUE(v.vehicleShown);
    EXPECT_EQ(v.vehicleVersion, QStringLiteral("1.6 Sport"));
    EXPECT_EQ(v.vehicleType, QStringLiteral("Automaat, Blauw"));
    EXPECT_EQ(v.vehicleDates, QStringLiteral("2019  APK: 01-02-2026"));
    EXPECT_EQ(v.vehiclePrice, QStringLiteral("Cons. prijs incl. opties: 25000"));
    x[0] = QStringLiteral("12-AB");
    EXPECT_FALSE(view(s, card).vehicleShown);

    // A company card under 300002 moves the welcome line to the special panel. Other projects keep
    // the ordinary welcome.
    card.CardType = kCompanyCard;
    s = settings("300002");
    v = view(s, card);
    EXPECT_EQ(v.specialWelcome, QStringLiteral("Jan de Vries"));
    EXPECT_EQ(v.welcome, QString());
    EXPECT_EQ(view(settings(), card).welcome, QStringLiteral("Jan de Vries"));
}
