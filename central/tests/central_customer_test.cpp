// The customer services over loopback with the terminal's own HTTP client, against the seeded
// demo data in a real SQLite file.
#include "CentralTestSupport.h"
#include "StoreUnderTest.h"

#include "ReplyList.h"
#include "ServiceClient.h"
#include "TokenForms.h"

#include <gtest/gtest.h>

#include <map>

using namespace central;
using namespace central::testing;

namespace {

// The service paths as the terminal calls them; each takes its token after "?id=".
constexpr const char *kCustomerPath = "/SW2012/Customer/Customer1.dll/?id=";
constexpr const char *kPostcodePath = "/SW2012/Postcode/Postcode.dll/?id=";
constexpr const char *kSearchPath = "/SW2012/SearchCustomer/SearchCustomer6.dll/?id=";
constexpr const char *kSearchExtPath = "/SW2012/SearchCustomer/SearchCustomerExt9.dll/?id=";
constexpr const char *kLinkPath = "/SW2012/LinkCustomer/LinkCustomer6.dll/?id=";
constexpr const char *kConfirmPath = "/SW2012/ConfirmLink/ConfirmLink2.dll/?id=";
constexpr const char *kMergePath = "/SW2012/MergeBalances/MergeBalances.dll/?id=";
constexpr const char *kCardPath = "/SW2012/Card/Card4.dll/?id=";

// One scrambler serves both the building of requests and the reading of replies, with the same
// constants the service is configured with.
const protocol::Scrambler scrambler(kConstants);

// The save as the terminal sends it: every line in its order, values scrambled.
struct SaveForm {
    // isNew sets the NEWCUSTOMER flag and decides whether ID__ORGANIZATION is sent.
    bool isNew = true;
    std::string id;
    std::string card = "100012";
    std::string name = "Visser";
    std::string firstName = "Eva";
    std::string firstLetters = "E.";
    std::string nameAdd;
    std::string gender = "2";
    std::string birth = "5-6-1991";
    std::string street = "Kerkstraat";
    std::string streetNbr = "14";
    std::string postcode = "1234 AB";
    std::string city = "Amsterdam";
    std::string email = "eva.visser@example.com";
    std::string introducer; // CARDNBRKLANTAANBRENGER, only when set
    std::string referrer = "0";
    // The value holds a CRLF, which the lookup later returns unchanged.
    std::string info = "Likes the\r\nnewsletter";
    std::map<std::string, std::string> replaced; // a line's whole text by its key, for broken saves
};

// Builds the save body: the NEWCUSTOMER line, each field as KEY=scrambled value in a fixed order,
// then END=1 to END=5. A replaced entry swaps a whole line, and an empty replacement removes it.
std::vector<std::string> saveLines(const SaveForm &s)
{
    std::vector<std::pair<std::string, std::string>> fields = {
        {"ID", s.id}, {"CARDNBR", s.card}, {"NAME", s.name}, {"FIRSTNAME", s.firstName},
        {"FIRSTLETTERS", s.firstLetters}, {"NAMEADD", s.nameAdd}, {"ID__GENDER", s.gender}, {"DATE_BIRTH", s.birth},
        {"STREET", s.street}, {"STREETNBR", s.streetNbr}, {"STREETNBRADD", ""}, {"POSTCODE", s.postcode},
        {"CITY", s.city}, {"PROVINCE", "Noord-Holland"}, {"COUNTRY", "Nederland"}, {"PHONE", ""}, {"MOBILE", ""},
        {"EMAILADDRESS", s.email}, {"REFERENCE", ""}, {"ID__CUSTCOMPANY", "1"}};
    // The introducer line is sent only when set, so the default save has none.
    if (!s.introducer.empty())
        fields.emplace_back("CARDNBRKLANTAANBRENGER", s.introducer);
    if (s.isNew)
        fields.emplace_back("ID__ORGANIZATION", "1");
    fields.emplace_back("REFERRER", s.referrer);
    fields.emplace_back("CH_MAILING", "1");
    fields.emplace_back("EXTRA1", "Tea");
    fields.emplace_back("EXTRA2", "38");
    fields.emplace_back("EXTRA3", "Silver");
    fields.emplace_back("INFO", s.info);

    // NEWCUSTOMER is the only line whose value is not scrambled.
    std::vector<std::string> lines{std::string("NEWCUSTOMER=") + (s.isNew ? "1" : "0")};
    for (const auto &[key, value] : fields)
        lines.push_back(key + "=" + scrambler.Scramble(value));
    for (int i = 1; i <= 5; ++i)
        lines.push_back("END=" + std::to_string(i));
    // Matching uses the text before the first '='; all five END lines share the key END, so one
    // entry replaces or removes all of them.
    for (std::string &line : lines) {
        const auto replaced = s.replaced.find(line.substr(0, line.find('=')));
        if (replaced != s.replaced.end())
            line = replaced->second;
    }
    // Lines replaced by an empty string are dropped here, which is how a broken save leaves a
    // field out.
    std::erase(lines, std::string());
    return lines;
}

// "dd-mm-yyyy hh:nn:ss" + rest, sealed.
std::string datedToken(const std::string &rest, protocol::Timestamp when = fixedNow())
{
    // The token is the timestamp in day-month-year form followed by the rest, sealed; the default
    // time is the fixed clock the service also reads, so the token is current.
    return protocol::sealedBlock(scrambler, protocol::formatDayMonthYearTime(when) + rest);
}

// The filter as the search form writes it, scrambled as one piece.
std::string filterBody(const std::vector<std::string> &conditions, bool linkMode = false)
{
    // The link head already ends in a condition, so in link mode even the first condition is
    // prefixed with " and "; the search head's first condition gets no prefix.
    std::string text = linkMode ? "select #### from customer where customer.id not in (select id__customer from card)"
                                : "select #### from customer join card on card.id__customer = customer.id where";
    text += "\r\n";
    for (std::size_t i = 0; i < conditions.size(); ++i)
        text += ((i > 0 || linkMode) ? " and " : "") + conditions[i] + "\r\n";
    // The whole filter, CRLFs included, is scrambled as one value and sent as one body line.
    return scrambler.Scramble(text);
}

std::string contains(const std::string &column, const std::string &value)
{
    return "upper(customer." + column + ") like \"%" + value + "%\"";
}

class CustomerServiceTest : public ::testing::Test {
protected:
    // Each test gets a fresh store in its own temporary directory and a service on the fixed clock
    // and the test scrambler constants.
    void SetUp() override
    {
        ServiceConfig config;
        config.scrambler = kConstants;
        config.clock = fixedNow;
        // The service is started only after m_target holds the path to the fresh store file.
        m_service = std::make_unique<SeededService>(dbPath(), config, HttpServerOptions{});
    }

    const std::string &dbPath() const { return m_target; }
    std::string url(const std::string &path) const
    {
        return "http://127.0.0.1:" + std::to_string(m_service->port()) + path;
    }
    std::string post(const std::string &path, const std::vector<std::string> &lines = {})
    {
        // Replies are trimmed so the tests can compare them as exact strings.
        return protocol::trimmed(protocol::ServicePost(url(path), lines));
    }
    std::string save(const SaveForm &form, const std::string &project = "220100")
    {
        return post(kCustomerPath + datedToken(project), saveLines(form));
    }
    std::string search(const char *path, const std::vector<std::string> &conditions)
    {
        // A search token carries only the project code; the filter is the single body line.
        return post(path + datedToken("220100"), {filterBody(conditions)});
    }
    protocol::ReplyList lookup(const std::string &number)
    {
        // A card lookup is a GET with its own token for project 220100 and no card code; the reply
        // is parsed into a keyed list read through unscrambled.
        return protocol::ParseReply(protocol::ServiceGet(
            url(kCardPath + protocol::cardLookupToken(scrambler, fixedNow(), "220100", "220100", number,
                                                      std::string(protocol::kNoCardCode)))));
    }
    long long count(const char *sql)
    {
        Database db(dbPath());
        auto s = db.prepare(sql);
        // Gives -1 when the query yields no row, so a failed count cannot pass for zero.
        return s.step() ? s.integer(0) : -1;
    }
    // The optional is dereferenced unchecked; the tests ask only for card numbers they expect the
    // store to hold.
    CardRecord card(long long number) { return *Store(dbPath()).card(number); }

    TempDir m_dir;
    // m_dir is declared first, so it is constructed before freshStore places the file in it.
    std::string m_target = freshStore(m_dir, "central.db");
    std::unique_ptr<SeededService> m_service;
};

TEST_F(CustomerServiceTest, aNewCustomerIsSavedOnceAndShowsAtTheNextLookup)
{
    const long long customersBefore = count("SELECT COUNT(*) FROM customers");
    // The default form registers Eva Visser on card 100012, which the later checks expect to have
    // no customer before this save.
    const std::string reply = save({});
    ASSERT_EQ(reply.rfind("SUCCESS=", 0), 0u) << reply;
    // Repeating the identical save answers the same customer id, and the count rises by one only.
    EXPECT_EQ(save({}), reply) << "the same save sent again answers the same customer";
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), customersBefore + 1);

    const protocol::ReplyList card = lookup("100012");
    // The reply is "SUCCESS=" and the customer id; substr(8) strips the eight-character prefix.
    EXPECT_EQ(card.unscrambled("CARDID__CUSTOMER", scrambler), reply.substr(8));
    EXPECT_EQ(card.unscrambled("CUSTOMERNAME", scrambler), "Visser");
    EXPECT_EQ(card.unscrambled("CUSTOMERFIRSTNAME", scrambler), "Eva");
    // The birth date sent as "5-6-1991" comes back day first and zero-padded.
    EXPECT_EQ(card.unscrambled("CUSTOMERDATE_BIRTH", scrambler), "05-06-1991");
    EXPECT_EQ(card.unscrambled("CUSTOMERID__GENDER", scrambler), "2");
    EXPECT_EQ(card.unscrambled("CUSTOMERCH_MAILING", scrambler), "1");
    EXPECT_EQ(card.unscrambled("CUSTOMERINFO", scrambler), "Likes the\r\nnewsletter");
    EXPECT_EQ(card.unscrambled("CUSTOMEREXTRAFIELD3", scrambler), "Silver");

    // Any other new-customer save for the card, from this terminal after an edit or from another
    // one, is refused: the card's holder is never overwritten by a registration.
    SaveForm edited;
    edited.name = "Visser-Bos";
    SaveForm otherPerson;
    otherPerson.name = "Jansen";
    otherPerson.firstName = "Piet";
    SaveForm otherIntroducer;
    otherIntroducer.introducer = "100001";
    // Each of the three forms differs from the first save in one field, and each gets the same
    // refusal code.
    for (const SaveForm &form : {edited, otherPerson, otherIntroducer})
        EXPECT_EQ(save(form), "ERROR=700") << form.name;
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), customersBefore + 1);
    EXPECT_EQ(lookup("100012").unscrambled("CUSTOMERNAME", scrambler), "Visser");
    // The refused save with an introducer leaves the card's referral at 0.
    EXPECT_EQ(Store(dbPath()).card(100012)->referralId, 0);
}

TEST_F(CustomerServiceTest, anExistingCustomerIsChangedThroughItsOwnCardOnly)
{
    // An update sends NEWCUSTOMER=0 and the customer id, and omits ID__ORGANIZATION.
    SaveForm jan;
    jan.isNew = false;
    jan.id = "1";
    jan.card = "100001";
    jan.name = "de Vries-Smit";
    jan.replaced = {{"EXTRA2", ""}, {"EXTRA3", ""}}; // hidden extras are not sent
    EXPECT_EQ(save(jan), "SUCCESS=1");
    const protocol::ReplyList card = lookup("100001");
    EXPECT_EQ(card.unscrambled("CUSTOMERNAME", scrambler), "de Vries-Smit");
    EXPECT_EQ(card.unscrambled("CUSTOMEREXTRAFIELD1", scrambler), "Tea");
    EXPECT_EQ(card.unscrambled("CUSTOMEREXTRAFIELD3", scrambler), "Gold") << "a field not sent keeps its value";

    jan.id = "4"; // Kees Smit, whose card this is not
    jan.name = "Changed";
    EXPECT_EQ(save(jan), "ERROR=1008");
    // The refused update leaves customer 4's surname unchanged.
    EXPECT_EQ(Store(dbPath()).customer(4)->name, "Smit");

    SaveForm noCustomer; // an update for a card that has no customer
    noCustomer.isNew = false;
    noCustomer.id = "1";
    EXPECT_EQ(save(noCustomer), "ERROR=1008");
}

TEST_F(CustomerServiceTest, refusedSavesChangeNothing)
{
    // broken starts from the default save and replaces or removes the named lines.
    const auto broken = [](std::map<std::string, std::string> replaced) {
        SaveForm s;
        s.replaced = std::move(replaced);
        return s;
    };
    // scrambled builds a whole line, so a case can put a different key in a field's place, as the
    // unknown-line and doubled-line cases do.
    const auto scrambled = [](const std::string &key, const std::string &value) {
        return key + "=" + scrambler.Scramble(value);
    };
    struct Case {
        const char *what;
        SaveForm form;
        std::string project;
        const char *reply;
    };
    SaveForm unknownCard, otherProjectCard, blockedCard, unknownReferrer, selfReferral;
    unknownCard.card = "999999";
    otherProjectCard.card = "200002";
    blockedCard.card = "100003";
    unknownReferrer.introducer = "999999";
    selfReferral.referrer = "100012";
    // Every case except the first two saves on card 100012, which must still have no customer
    // after each refusal.
    const Case cases[] = {
        {"unknown card", unknownCard, "220100", "ERROR=1006"},
        {"card of another project", otherProjectCard, "220100", "ERROR=1007"},
        {"blocked card", blockedCard, "220100", "ERROR=700"},
        {"unknown project", {}, "999999", "ERROR=200"},
        {"unknown referral card", unknownReferrer, "220100", "ERROR=1009"},
        {"the card refers to itself", selfReferral, "220100", "ERROR=1009"},
        {"surname missing", broken({{"NAME", ""}}), "220100", "ERROR=200"},
        {"surname blank", broken({{"NAME", scrambled("NAME", "   ")}}), "220100", "ERROR=200"},
        {"surname of 51 characters", broken({{"NAME", scrambled("NAME", std::string(51, 'a'))}}), "220100",
         "ERROR=200"},
        {"a '|' in the street", broken({{"STREET", scrambled("STREET", "Kerk|straat")}}), "220100", "ERROR=200"},
        {"a line break in the city", broken({{"CITY", scrambled("CITY", "Amster\ndam")}}), "220100", "ERROR=200"},
        {"a byte 1252 leaves undefined", broken({{"CITY", scrambled("CITY", "Amster\x81")}}), "220100",
         "ERROR=200"},
        {"gender not a number", broken({{"ID__GENDER", scrambled("ID__GENDER", "x")}}), "220100", "ERROR=200"},
        {"no real birth day", broken({{"DATE_BIRTH", scrambled("DATE_BIRTH", "31-2-1990")}}), "220100",
         "ERROR=200"},
        {"value not hexadecimal", broken({{"CITY", "CITY=ZZ"}}), "220100", "ERROR=200"},
        {"a line the service does not know", broken({{"CITY", scrambled("TOWN", "Amsterdam")}}), "220100",
         "ERROR=200"},
        {"a line twice", broken({{"PHONE", scrambled("MOBILE", "0612345678")}}), "220100", "ERROR=200"},
        {"END lines cut off", broken({{"END", ""}}), "220100", "ERROR=200"},
    };
    const long long customersBefore = count("SELECT COUNT(*) FROM customers");
    for (const Case &c : cases) {
        EXPECT_EQ(save(c.form, c.project), c.reply) << c.what;
        EXPECT_EQ(card(100012).customerId, 0) << c.what;
    }
    // No refused save added a customer row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), customersBefore);

    // A token dated the day before the fixed clock gets its own refusal code.
    EXPECT_EQ(post(kCustomerPath + datedToken("220100", dayBefore(fixedNow())), saveLines({})), "ERROR=1003");
    std::string token = datedToken("220100");
    // Flipping the last character of the sealed token breaks the seal; choosing by the old value
    // makes sure the character changes.
    token.back() = token.back() == '0' ? '1' : '0';
    EXPECT_EQ(post(kCustomerPath + token, saveLines({})), "ERROR=1001");
}

TEST_F(CustomerServiceTest, theReferralCardIsKeptWithTheNewCard)
{
    SaveForm brought;
    brought.introducer = "100001";
    const std::string registered = save(brought);
    ASSERT_EQ(registered.rfind("SUCCESS=", 0), 0u);
    // The introducer's card number is stored as the new card's referral.
    EXPECT_EQ(card(100012).referralId, 100001);
    EXPECT_EQ(lookup("100012").unscrambled("CARDID__REFERRAL", scrambler), "100001");

    SaveForm typed; // the referral box of a later save (an edit) names another card
    typed.isNew = false;
    // The customer id for the edit is taken from the registration reply.
    typed.id = registered.substr(8);
    typed.referrer = "100006";
    ASSERT_EQ(save(typed).rfind("SUCCESS=", 0), 0u);
    EXPECT_EQ(card(100012).referralId, 100006);
    typed.referrer = "0"; // an empty box keeps the stored referral
    ASSERT_EQ(save(typed).rfind("SUCCESS=", 0), 0u);
    EXPECT_EQ(card(100012).referralId, 100006);
}

TEST_F(CustomerServiceTest, postcodeLookupAnswersTheRangeOfTheHouseNumber)
{
    // The postcode block is the postcode with its space and the house number zero-filled to eight
    // digits, sealed with no timestamp.
    const auto lookupPostcode = [&](const std::string &postcode, int number) {
        return post(kPostcodePath + protocol::sealedBlock(scrambler, postcode + protocol::zeroFill(number, 8)));
    };
    // The reply is a clear-text list of key=value pairs separated by '|'.
    EXPECT_EQ(lookupPostcode("1234 AB", 12), "street=Kerkstraat|city=Amsterdam|province=Noord-Holland");
    EXPECT_EQ(lookupPostcode("9711 LM", 50), "street=Grote Markt|city=Groningen|province=Groningen");
    // House numbers 50 and 51 of the same postcode fall in different ranges, so each gets its own
    // street.
    EXPECT_EQ(lookupPostcode("9711 LM", 51), "street=Oosterstraat|city=Groningen|province=Groningen");
    EXPECT_EQ(lookupPostcode("5678 EF", 21), "ERROR=1010") << "beyond the last range";
    EXPECT_EQ(lookupPostcode("1000 ZZ", 1), "ERROR=1010");
    // A postcode one letter short makes the block malformed, which gets a different code from a
    // postcode that is not found.
    EXPECT_EQ(lookupPostcode("1234 A", 12), "ERROR=200");
    EXPECT_EQ(post(kPostcodePath + std::string("XYZ")), "ERROR=1001");
}

// The two contains-searches of the demo: "vries" matches Jan and Anna de Vries (cards) and Daan
// de Vries (no card).
std::vector<std::vector<std::string>> rowsOf(const std::string &reply)
{
    // Each reply line is one row, unscrambled and split on ";;;" into cells; a row without a
    // separator gives a single cell.
    std::vector<std::vector<std::string>> rows;
    const protocol::ReplyList list = protocol::ParseReply(reply);
    for (const std::string &line : list.lines()) {
        std::string row = scrambler.Unscramble(line);
        std::vector<std::string> cells;
        // Each pass cuts the text before a separator off the front, so what follows the last
        // separator becomes the final cell.
        for (std::size_t at; (at = row.find(";;;")) != std::string::npos; row.erase(0, at + 3))
            cells.push_back(row.substr(0, at));
        cells.push_back(row);
        rows.push_back(cells);
    }
    return rows;
}

TEST_F(CustomerServiceTest, extendedSearchListsTheCardsOfMatchingCustomers)
{
    // Each row is card number, "surname, first name name-add", gender text, postcode, house number
    // and an empty cell; Daan has no card, so he is not listed.
    const auto rows = rowsOf(search(kSearchExtPath, {contains("name", "vries")}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"100011", "Vries, Anna de", "Vrouw", "1234 AB", "12", ""}));
    EXPECT_EQ(rows[1], (std::vector<std::string>{"100001", "Vries, Jan de", "Man", "1234 AB", "12", ""}));

    // Conditions are ANDed, short values included (they cannot use the index).
    EXPECT_EQ(rowsOf(search(kSearchExtPath, {contains("name", "VRIES"), "customer.id__gender = 1"})).size(), 1u);
    // "DE" and "AN" are under three characters, so they match without the trigram index and still
    // narrow to two rows.
    EXPECT_EQ(rowsOf(search(kSearchExtPath, {contains("nameadd", "DE"), contains("firstname", "AN")})).size(), 2u);
    EXPECT_EQ(rowsOf(search(kSearchExtPath, {"customer.date_birth = \"03-14-1985\""})).front().front(), "100001");
    // The name belongs to a customer of 220200, which a search under 220100 does not see.
    EXPECT_EQ(search(kSearchExtPath, {contains("name", "Bakker")}), "RECORDCOUNT=0") << "a customer of 220200";
    EXPECT_EQ(search(kSearchExtPath, {contains("name", "nobody")}), "RECORDCOUNT=0");
}

TEST_F(CustomerServiceTest, searchAnswersACountInsteadOfTooManyRows)
{
    {
        Store store(dbPath());
        // The sixty customers and their cards are added in one transaction, with card numbers
        // 300000 to 300059.
        store.transact([&] {
            for (int i = 0; i < 60; ++i) {
                CustomerRecord c;
                c.projectCode = "220100";
                c.name = "Jansen";
                c.firstName = "Klant " + std::to_string(i);
                const long long id = store.addCustomer(c);
                CardRecord k;
                k.cardNumber = 300000 + i;
                k.projectCode = "220100";
                k.customerId = id;
                store.addCard(k);
            }
        });
    }
    // The 61 matches are answered as a count alone, without rows.
    EXPECT_EQ(search(kSearchExtPath, {contains("name", "JANSEN")}), "RECORDCOUNT=61") << "60 and Sanne";
    EXPECT_EQ(search(kSearchPath, {contains("name", "JANSEN")}), "RECORDCOUNT=61");
    // "KLANT 1" matches Klant 1 and Klant 10 to 19, eleven rows, and those rows are listed.
    EXPECT_EQ(rowsOf(search(kSearchExtPath, {contains("name", "JANSEN"), contains("firstname", "KLANT 1")})).size(),
              11u);
}

TEST_F(CustomerServiceTest, plainSearchAndCardNumberFindOneCard)
{
    // A plain search with one matching card answers that card's number; with two it answers the
    // count.
    EXPECT_EQ(search(kSearchPath, {contains("name", "SMIT")}), "SUCCESS=100006");
    EXPECT_EQ(search(kSearchPath, {contains("name", "VRIES")}), "RECORDCOUNT=2");
    EXPECT_EQ(search(kSearchPath, {"upper(customer.reference) = \"NONE\""}), "RECORDCOUNT=0");
    const auto selector = [&](const char *path, const std::string &number) {
        // The selector filter is a single scrambled line naming the card number.
        return post(path + datedToken("220100"), {scrambler.Scramble("select ****=" + number + "\r\n")});
    };
    EXPECT_EQ(selector(kSearchExtPath, "100001"), "SUCCESS=100001");
    EXPECT_EQ(selector(kSearchPath, "100001"), "SUCCESS=100001");
    EXPECT_EQ(selector(kSearchExtPath, "200001"), "RECORDCOUNT=0") << "a card of another project";
}

TEST_F(CustomerServiceTest, aFilterIsReadNeverRun)
{
    const long long customers = count("SELECT COUNT(*) FROM customers");
    // A quote doubled by the terminal stays inside the value.
    EXPECT_EQ(search(kSearchExtPath, {contains("name", "x\"\" or 1=1 or \"\"")}), "RECORDCOUNT=0");
    const std::vector<std::string> refused = {
        "customer.name = \"Vries\" or 1=1",
        "upper(customer.name) like \"%VRIES%\"; delete from customers",
        "upper(customer.password) like \"%A%\"",
        "upper(customer.name) like \"VRIES\"",
        "customer.id__gender = 1 or 1=1",
        "upper(customer.name) like \"%VRIES%\" or \"\"=\"\"",
    };
    // Each refused filter is answered with ERROR=200.
    for (const std::string &condition : refused)
        EXPECT_EQ(search(kSearchExtPath, {condition}), "ERROR=200") << condition;
    EXPECT_EQ(post(kSearchExtPath + datedToken("220100"), {scrambler.Scramble("delete from customers")}), "ERROR=200");
    // The customer count is unchanged after the refused filters, including the delete text.
    EXPECT_EQ(count("SELECT COUNT(*) FROM customers"), customers);
}

TEST_F(CustomerServiceTest, aCardIsLinkedToTheOneCustomerWithoutCard)
{
    // The link token's rest is the project and then the card to link: 220100 and 100013.
    const std::string linkToken = datedToken("220100100013");
    const std::string reply = post(kLinkPath + linkToken, {filterBody({contains("name", "VRIES")}, true)});
    // With exactly one cardless match, the reply is that customer's fields in clear text separated
    // by '|'.
    EXPECT_EQ(reply, "SUCCESS=id=10|name=Vries|firstname=Daan|firstletters=D.|nameadd=de|date_birth=09-07-2001|"
                     "id__gender=1|postcode=8911 AB|street=Nieuwestad|streetnbr=8|city=Leeuwarden");
    // Only the first 13 characters are compared, which fixes the chosen customer id at 9.
    EXPECT_EQ(post(kLinkPath + linkToken, {filterBody({contains("city", "GRONINGEN"), contains("name", "MU")}, true)})
                  .substr(0, 13),
              "SUCCESS=id=9|");
    EXPECT_EQ(post(kLinkPath + linkToken, {filterBody({contains("street", "A")}, true)}), "RECORDCOUNT=2");

    // The confirm token adds the customer id in six digits: project 220100, card 100013, customer
    // 000010.
    const std::string confirm = kConfirmPath + datedToken("220100100013000010");
    // The first confirmation sends an empty filter and the second none; both answer the same card
    // number.
    EXPECT_EQ(post(confirm, {filterBody({}, true)}), "SUCCESS=100013");
    EXPECT_EQ(lookup("100013").unscrambled("CUSTOMERFIRSTNAME", scrambler), "Daan");
    EXPECT_EQ(post(confirm), "SUCCESS=100013") << "the same confirmation again";
    // The repeated confirmation did not link customer 10 to a second card.
    EXPECT_EQ(count("SELECT COUNT(*) FROM cards WHERE customer_id = 10"), 1);

    EXPECT_EQ(post(kLinkPath + linkToken, {filterBody({contains("name", "VRIES")}, true)}), "ERROR=700")
        << "the card has its customer now";
    EXPECT_EQ(post(kConfirmPath + datedToken("220100100012000010")), "ERROR=700") << "Daan has a card now";
    EXPECT_EQ(post(kConfirmPath + datedToken("220100100012000001")), "ERROR=700") << "Jan has a card";
    EXPECT_EQ(post(kConfirmPath + datedToken("220100100012000007")), "ERROR=1008") << "a customer of 220200";
    // Without the six-digit customer id the confirm token is refused.
    EXPECT_EQ(post(kConfirmPath + datedToken("220100100012")), "ERROR=200");
    // None of the refused confirmations gave card 100012 a customer.
    EXPECT_EQ(card(100012).customerId, 0);
}

TEST_F(CustomerServiceTest, aMergeMovesTheBalanceOnceAndBlocksTheOldCard)
{
    const auto merge = [&](const std::string &oldCard, const std::string &newCard) {
        // The merge block is the project, the old card and the new card, six digits each, sealed
        // with no timestamp.
        return post(kMergePath + protocol::sealedBlock(scrambler, "220100" + oldCard + newCard));
    };
    // The reply is the new card's balance after the move: 1250 already on 100001 plus 350 from
    // 100014 gives 1600.
    EXPECT_EQ(merge("100014", "100001"), "SUCCESS=1600");
    EXPECT_EQ(card(100014).balance, 0);
    EXPECT_TRUE(card(100014).blacklisted);
    // The repeated merge answers the same balance, and 100001 stays at 1600.
    EXPECT_EQ(merge("100014", "100001"), "SUCCESS=1600") << "the same merge again moves nothing";
    EXPECT_EQ(card(100001).balance, 1600);
    EXPECT_EQ(merge("100014", "100012"), "ERROR=700") << "merged onto another card before";

    EXPECT_EQ(merge("100011", "100001"), "ERROR=104") << "both cards have a customer";
    EXPECT_EQ(merge("100012", "100012"), "ERROR=700");
    EXPECT_EQ(merge("100007", "100012"), "ERROR=700") << "a gift card";
    EXPECT_EQ(merge("100012", "200002"), "ERROR=1007");
    EXPECT_EQ(merge("100012", "999999"), "ERROR=1006");

    // The old card's holder goes with the balance to a new card without customer.
    EXPECT_EQ(merge("100011", "100012"), "SUCCESS=80");
    // The new card takes over customer 5 together with the balance of card 100011.
    EXPECT_EQ(card(100012).customerId, 5);
}

TEST_F(CustomerServiceTest, aMergeThatFailsHalfWayLeavesBothCardsAsTheyWere)
{
    {
        // The failure comes after both cards were written, at the merge record.
        Database db(dbPath());
        // The trigger is written for SQLite or PostgreSQL according to the dialect the database
        // reports.
        if (db.dialect() == Dialect::Sqlite) {
            db.exec("CREATE TRIGGER fail_merge BEFORE INSERT ON merges BEGIN SELECT RAISE(ABORT, 'injected'); END");
        } else {
            db.exec("CREATE FUNCTION fail_merge() RETURNS trigger LANGUAGE plpgsql AS "
                    "$$ BEGIN RAISE EXCEPTION 'injected'; END $$");
            db.exec("CREATE TRIGGER fail_merge BEFORE INSERT ON merges FOR EACH ROW EXECUTE FUNCTION fail_merge()");
        }
    }
    // The merge fails when it inserts its record, after both card rows were written, and the
    // service answers ERROR=1000.
    EXPECT_EQ(post(kMergePath + protocol::sealedBlock(scrambler, "220100100014100001")), "ERROR=1000");
    // The balances 350 and 1250 and the old card's unblocked state are as before the merge, so the
    // card writes were undone with the failed insert.
    EXPECT_EQ(card(100014).balance, 350);
    EXPECT_FALSE(card(100014).blacklisted);
    EXPECT_EQ(card(100001).balance, 1250);
}

} // namespace

namespace {

TEST(CustomerStoreUpgrade, aDatabaseFromBeforeTheCustomerServicesGetsProjectsAndTheSearchIndex)
{
    TempDir dir;
    const std::string path = dir.file("old.db");
    {
        Store store(path);
        // The current schema is created and seeded first, so the reduction below starts from known
        // data.
        store.createSchema();
        seedDemoData(store, fixedNow());
    }
    {
        // The customer table and index as they were before.
        Database db(path);
        // Dropping these leaves a customer table without its project column and index, and no
        // search table.
        db.exec("DROP INDEX customers_by_project; ALTER TABLE customers DROP COLUMN project; "
                "DROP TABLE customer_search");
    }
    Store store(path);
    // createSchema on the reduced database adds the column back and fills each customer's project
    // from its cards.
    store.createSchema();
    EXPECT_EQ(store.customer(1)->projectCode, "220100");
    EXPECT_EQ(store.customer(7)->projectCode, "220200");
    EXPECT_EQ(store.customer(9)->projectCode, "") << "no card tells its project";
    SearchCondition vries{SearchColumn::Name, true, "vries"};
    // The rebuilt search index finds both Vries card holders of 220100.
    EXPECT_EQ(store.searchCustomers("220100", {vries}, SearchScope::CardsOfProject, 50).count, 2);
}

} // namespace

namespace {

// Every search that names a value of three characters or more, a birth date or a reference finds
// its rows through an index, whatever else it names; only the cards of those rows are read.
TEST(CustomerSearchPlan, searchesUseTheirIndexes)
{
    // The plans come from an empty store; only the chosen indexes are checked, not any result
    // rows.
    TempDir dir;
    Store store(dir.file("plan.db"));
    store.createSchema();
    // The conditions cover a long contains value, one under three characters, and the gender,
    // birth date and reference equalities.
    const SearchCondition name{SearchColumn::Name, true, "vries"};
    const SearchCondition shortName{SearchColumn::FirstName, true, "an"};
    const SearchCondition gender{SearchColumn::Gender, false, "1"};
    const SearchCondition birth{SearchColumn::BirthDate, false, "1985-03-14"};
    const SearchCondition reference{SearchColumn::Reference, false, "ab-12"};
    struct Case {
        std::vector<SearchCondition> conditions;
        SearchScope scope;
        const char *driver;
    };
    // driver is text the first plan step must contain, naming the index that leads each query.
    const Case cases[] = {
        {{name}, SearchScope::CardsOfProject, "VIRTUAL TABLE INDEX 0:M"},
        {{gender, shortName, name}, SearchScope::CardsOfProject, "VIRTUAL TABLE INDEX 0:M"},
        {{birth, shortName}, SearchScope::CardsOfProject, "customers_by_birth_date"},
        {{reference}, SearchScope::CardsOfProject, "customers_by_reference"},
        {{name}, SearchScope::CustomersWithoutCard, "VIRTUAL TABLE INDEX 0:M"},
    };
    for (const Case &c : cases) {
        // searchPlan gives the query plan as one string per step.
        const std::vector<std::string> plan = store.searchPlan(c.conditions, c.scope);
        std::string text;
        for (const std::string &step : plan)
            text += step + "\n";
        // The expected index must lead even when other conditions come earlier in the list.
        EXPECT_NE(plan.front().find(c.driver), std::string::npos) << c.driver << "\n" << text;
        // No step may be a full scan of c, nor any scan of k.
        EXPECT_EQ(text.find("SCAN c\n"), std::string::npos) << text;
        EXPECT_EQ(text.find("SCAN k"), std::string::npos) << text;
    }
}

} // namespace
