/*
 * Unit tests for readCardRecord, which turns reply lines of KEY=value into a CardRecord. Replies
 * are built here with one fixed scrambler, with most values scrambled and a few keys sent plain,
 * and the same scrambler is handed to the reader. CardReadOptions picks language, project and
 * which optional fields are read, and an optional fourth argument sets PreviousCardType. The tests
 * check defaults for absent or malformed values, numeric ranges, the mailing and anonymous rules,
 * name letters per language, and the chip balance rule.
 */
#include <CardRecord.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <utility>

using namespace terminal;

namespace {

// The same scrambler builds the replies and is passed to every readCardRecord call, so scrambled
// values read back as written.
const protocol::Scrambler kScrambler({12345u, 1103515245u, 12345u});

// Reply lines; keys of `plain` are sent as they are, all others scrambled.
protocol::ReplyList reply(std::initializer_list<std::pair<std::string, std::string>> scrambled,
                          std::initializer_list<std::pair<std::string, std::string>> plain = {})
{
    std::vector<std::string> lines;
    for (const auto &[key, value] : scrambled)
        lines.push_back(key + "=" + kScrambler.Scramble(value));
    for (const auto &[key, value] : plain)
        lines.push_back(key + "=" + value);
    return protocol::ReplyList(std::move(lines));
}

CardReadOptions english()
{
    // Language 1 and project 220100 are the base that most tests then change.
    CardReadOptions options;
    options.language = 1;
    options.projectCode = "220100";
    return options;
}

} // namespace

TEST(CardRecord, AReplyWithoutCardDataIsALoyaltyCardWithoutCustomer)
{
    // An empty reply; the fourth argument 6 is expected back as PreviousCardType, while every
    // other field takes its default.
    const CardRecord card = readCardRecord(protocol::ReplyList{}, kScrambler, english(), 6);
    EXPECT_EQ(card.CardType, kLoyaltyCard);
    EXPECT_EQ(card.PreviousCardType, 6);
    EXPECT_EQ(card.CardNumber, 0);
    EXPECT_EQ(card.Balance, 0);
    EXPECT_TRUE(card.HasNoCustomer);
    EXPECT_EQ(card.CustomerOrganizationId, -1);
    EXPECT_EQ(card.CompanyCardIndex, -1);
    EXPECT_EQ(card.GiftCardTypeIndex, -2); // the missing key reads as -1, minus one
    EXPECT_FALSE(card.ExpiryDate.isValid());
    EXPECT_FALSE(card.Blacklisted);
    EXPECT_FALSE(card.customer);
}

TEST(CardRecord, ReadsTheCardAndItsHolder)
{
    // Worked values: CARDHASCHIP "3" gives GiftCardTypeIndex 2 (one less), and CARDCOMPANYCARD "2"
    // gives CompanyCardIndex 2. CARDID__ORGANIZATION 3 fills both the card and the customer
    // organisation. CUSTOMEREXTRAFIELD3 lands in extraFields[2]. CUSTOMERCH_MAILING "0" clears
    // mailing. BLACKLIST "1", sent plain, sets Blacklisted. CARDYEARVISITS is sent but not read
    // with these options.
    const CardRecord card = readCardRecord(
        reply({{"CARDCARDNBR", "100001"},      {"CARDCARDTYPE", "1"},         {"CARDID__ORGANIZATION", "3"},
               {"CARDID__CUSTOMER", "17"},     {"CARDCOMPANYCARD", "2"},      {"CARDHASCHIP", "3"},
               {"CARDDATE_BLOCKED", "31-12-2030"}, {"CARDBALANCE", "1250"},   {"CARDNBRTRANSACTIONS", "12"},
               {"CARDMCARD", "250"},           {"CARDLASTVISIT", "11-05-2024"}, {"CARDFIRSTVISIT", "01-02-2023"},
               {"CARDTOTALSUM", "15600"},      {"CARDID__REFERRAL", "100099"}, {"CARDCARDNOTE", "Note"},
               {"CUSTOMERNAME", "Vries"},      {"CUSTOMERFIRSTLETTERS", "J."}, {"CUSTOMERNAMEADD", "de"},
               {"CUSTOMERFIRSTNAME", "Jan"},   {"CUSTOMERID__GENDER", "1"},   {"CUSTOMERDATE_BIRTH", "14-03-1985"},
               {"CUSTOMERCITY", "Amsterdam"},  {"CUSTOMERCH_MAILING", "0"},   {"CUSTOMERID__CUSTCOMPANY", "1"},
               {"CUSTOMEREXTRAFIELD3", "Gold"}},
              {{"BLACKLIST", "1"}, {"CUSTOMERCATEGORYID", "1"}, {"CARDYEARVISITS", "9"}}),
        kScrambler, english());
    EXPECT_EQ(card.CardNumber, 100001);
    EXPECT_EQ(card.CardOrganizationId, 3);
    EXPECT_EQ(card.CustomerOrganizationId, 3);
    EXPECT_EQ(card.CustomerId, 17);
    EXPECT_FALSE(card.HasNoCustomer);
    EXPECT_EQ(card.CompanyCardIndex, 2);
    EXPECT_EQ(card.GiftCardTypeIndex, 2);
    EXPECT_EQ(card.ExpiryDate, QDate(2030, 12, 31));
    EXPECT_TRUE(card.Blacklisted);
    EXPECT_EQ(card.Balance, 1250);
    EXPECT_DOUBLE_EQ(card.CombinedBalance, 1252.5);
    EXPECT_EQ(card.TransactionCount, 12);
    EXPECT_EQ(card.LastVisit, QStringLiteral("11-05-2024"));
    EXPECT_EQ(card.firstVisit, QStringLiteral("01-02-2023"));
    EXPECT_EQ(card.TotalSum, 15600);
    EXPECT_EQ(card.referral, QStringLiteral("100099"));
    EXPECT_EQ(card.YearVisits, 0); // only projects 021119 and 021120 read it
    ASSERT_TRUE(card.customer);
    EXPECT_EQ(card.customer->name, QStringLiteral("Vries"));
    EXPECT_EQ(card.customer->genderIndex, 1);
    EXPECT_FALSE(card.customer->mailing);
    EXPECT_EQ(card.customer->companyId, 1);
    EXPECT_EQ(card.customer->extraFields[2], QStringLiteral("Gold"));
    EXPECT_EQ(welcomeName(*card.customer), QStringLiteral("Jan de Vries"));
    EXPECT_EQ(holderName(card), QStringLiteral("Jan de Vries"));
}

TEST(CardRecord, ATotalSpentPast32BitsIsKept)
{
    // 3000000000 is beyond a 32-bit int and must come back whole; a value that is no number reads
    // as 0.
    EXPECT_EQ(readCardRecord(reply({{"CARDTOTALSUM", "3000000000"}}), kScrambler, english(), 0).TotalSum, 3000000000LL);
    EXPECT_EQ(readCardRecord(reply({{"CARDTOTALSUM", "x"}}), kScrambler, english(), 0).TotalSum, 0);
}

TEST(CardRecord, MailingIsTickedUnlessTheServiceSaysNo)
{
    const struct {
        std::optional<std::string> value; // nothing: the key is not sent
        bool mailing;
    } cases[] = {{std::nullopt, true}, {"1", true}, {"", true}, {"0", false}};
    for (const auto &c : cases) {
        // CARDID__CUSTOMER is sent every time so that customer is set and can be dereferenced
        // below.
        const auto lines = c.value ? reply({{"CARDID__CUSTOMER", "17"}, {"CUSTOMERCH_MAILING", *c.value}})
                                   : reply({{"CARDID__CUSTOMER", "17"}});
        EXPECT_EQ(readCardRecord(lines, kScrambler, english()).customer->mailing, c.mailing)
            << c.value.value_or("missing");
    }
}

TEST(CardRecord, AnAnonymousHolderHasNoNameOrAddress)
{
    const CardRecord card = readCardRecord(
        reply({{"CARDID__CUSTOMER", "3"}, {"CUSTOMERNAME", "Hidden"}}, {{"CUSTOMERCATEGORYID", "31"}}), kScrambler,
        english());
    EXPECT_TRUE(card.anonymous);
    EXPECT_FALSE(card.customer);
    EXPECT_EQ(holderName(card), QStringLiteral("NN"));
}

TEST(CardRecord, MapsTheStoredLettersOfCroatianAndSlovenianNames)
{
    // The same stored byte is expected as ¾ under English and as ž under language 2, and only in
    // name fields, since the phone keeps ¾.
    const auto names = reply({{"CARDID__CUSTOMER", "4"}, {"CUSTOMERNAME", "Poka\xBEi"}, {"CUSTOMERPHONE", "\xBE"}});
    CardReadOptions options = english();
    EXPECT_EQ(readCardRecord(names, kScrambler, options).customer->name, QStringLiteral("Poka¾i"));
    options.language = 2;
    const CardRecord croatian = readCardRecord(names, kScrambler, options);
    EXPECT_EQ(croatian.customer->name, QStringLiteral("Pokaži"));
    EXPECT_EQ(croatian.customer->phone, QStringLiteral("¾")); // numbers and contact data are not names
}

TEST(CardRecord, ReadsVisitsAndParentAccountsOnlyWhereTheyApply)
{
    // With the defaults, TransactionCount and LastVisit come from CARDNBRTRANSACTIONS and
    // CARDLASTVISIT, and the parent and year-visit keys are ignored. With entrance,
    // useParentAccount and readYearVisits all set, they come from CARDVISITCOUNTER and
    // CARDVISITLAST, and the parent and CARDYEARVISITS values are read.
    const auto lines = reply({{"CARDNBRTRANSACTIONS", "12"}, {"CARDVISITCOUNTER", "30"}, {"CARDVISITLAST", "02-01-2025"},
                              {"CARDLASTVISIT", "01-01-2025"}, {"PARENTCARDNBR", "100001"}, {"PARENTCARD", "Jan"}},
                             {{"CARDYEARVISITS", "7"}});
    CardReadOptions options = english();
    CardRecord card = readCardRecord(lines, kScrambler, options);
    EXPECT_EQ(card.TransactionCount, 12);
    EXPECT_EQ(card.LastVisit, QStringLiteral("01-01-2025"));
    EXPECT_FALSE(card.hasParentAccount);
    EXPECT_EQ(card.ParentCardNumber, 0);

    options.entrance = true;
    options.useParentAccount = true;
    options.readYearVisits = true;
    card = readCardRecord(lines, kScrambler, options);
    EXPECT_EQ(card.TransactionCount, 30);
    EXPECT_EQ(card.LastVisit, QStringLiteral("02-01-2025"));
    EXPECT_TRUE(card.hasParentAccount);
    EXPECT_EQ(card.ParentCardNumber, 100001);
    EXPECT_EQ(card.parentCardName, QStringLiteral("Jan"));
    EXPECT_EQ(card.YearVisits, 7);
}

TEST(CardRecord, TakesTheChipBalanceExceptForMasterCardsAndProject120212)
{
    const auto loyalty = reply({{"CARDBALANCE", "500"}, {"CARDCARDTYPE", "1"}});
    CardReadOptions options = english();
    // chipBalance 480 replaces CARDBALANCE 500 for this loyalty reply. 500 is kept when the
    // previous card type passed in is the master card, when the reply's card type is 6, and under
    // project 120212.
    options.chipBalance = 480;
    EXPECT_EQ(readCardRecord(loyalty, kScrambler, options).Balance, 480);
    EXPECT_EQ(readCardRecord(loyalty, kScrambler, options, kMasterCard).Balance, 500);
    EXPECT_EQ(readCardRecord(reply({{"CARDBALANCE", "500"}, {"CARDCARDTYPE", "6"}}), kScrambler, options).Balance, 500);
    options.projectCode = "120212";
    EXPECT_EQ(readCardRecord(loyalty, kScrambler, options).Balance, 500);
}

TEST(CardRecord, NumbersThatAreNoNumbersTakeTheirDefaults)
{
    const CardRecord card = readCardRecord(
        reply({{"CARDCARDTYPE", "x"}, {"CARDBALANCE", "99999999999"}, {"CARDDATE_BLOCKED", "31-02-2030"}},
              {{"BLACKLIST", "yes"}}),
        kScrambler, english());
    EXPECT_EQ(card.CardType, kLoyaltyCard);
    EXPECT_EQ(card.Balance, 0);
    EXPECT_FALSE(card.ExpiryDate.isValid());
    EXPECT_FALSE(card.Blacklisted);
}

TEST(CardRecord, GiftCardTypeOutsideItsRangeReadsAsNone)
{
    const struct {
        const char *value;
        int index;
    } cases[] = {{"1", 0}, {"0", -1}, {"2147483647", 2147483646}, {"-2147483648", -2}, {"-5", -2},
                 {"99999999999", -2}, {"abc", -2}};
    for (const auto &c : cases)
        EXPECT_EQ(readCardRecord(reply({{"CARDHASCHIP", c.value}}), kScrambler, english()).GiftCardTypeIndex, c.index)
            << c.value;
}
