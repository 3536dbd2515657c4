/*
 * These tests start a seeded service on a fresh database file for each test, with a fixed clock
 * and the scrambler constants, and talk to it over the loopback interface. They use httplib
 * clients or raw sockets. Requests are built with the protocol helpers, which scramble and stamp
 * tokens with the fixed time, and replies are parsed with ParseReply, with most keys unscrambled.
 * Results are checked both in the replies and by opening a Store on the same database file.
 * Subclasses override the virtual reportKey and serverOptions hooks to run the same server without
 * a report key, with one worker and a short deadline, or with a per-connection request limit. One
 * test calls parseHttpHead directly, with no server.
 */
#include "CentralServer.h"
#include "CentralTestSupport.h"
#include "StoreUnderTest.h"
#include "DemoData.h"
#include "HttpRequest.h"
#include "Store.h"

#include "ReplyList.h"
#include "TokenForms.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>
#include <tuple>

using namespace central;
using namespace central::testing;

namespace {

constexpr const char *kCardPath = "/SW2012/Card/Card4.dll/?id=";
constexpr const char *kSettingsPath = "/SW2012/Settings/settings4.dll/?id=";
// The booking and visit paths end in "?", so their stamped token is the whole raw query, while the
// card and settings paths carry it after "id=".
constexpr const char *kTransactPath = "/SW2012/Transact/Transact11.dll?";
constexpr const char *kVisitsPath = "/SW2012/Visits/Visits1.dll/?";
constexpr const char *kErrorLogPath = "/push/logtoserver.dll";
constexpr const char *kForm = "application/x-www-form-urlencoded";
// This is the key the service gets in SetUp. errorRecord puts it in both apiKey and attachment,
// and the error-log tests check that it never reaches a stored row.
constexpr const char *kReportKey = "AbCdEfGhIjKlMnOpQrSt+/";

// The scrambler is built from the same kConstants the service gets in SetUp. Tokens scrambled here
// are therefore readable by the service, and its scrambled reply values can be unscrambled here.
const protocol::Scrambler scrambler(kConstants);

// snapshot() dereferences store.card for each of these numbers, so every number listed must exist
// in the seeded data.
const long long kSeededCards[] = {100001, 100002, 100003, 100004, 100005, 100006, 100007, 100008, 100009,
                                  100010, 100011, 1000012, 200001, 200002, 200003, 200004, 200005};

class HttpTest : public ::testing::Test {
protected:
    // The hooks are called in SetUp, after the fixture is constructed, so the virtual calls reach
    // the overrides of the subclasses below.
    void SetUp() override
    {
        ServiceConfig config;
        config.scrambler = kConstants;
        config.errorReportKey = reportKey();
        // The service's clock is fixedNow, the same time the helpers stamp tokens with. A token
        // stamped with dayBefore(fixedNow()) is therefore a day old, and the service answers it
        // with 1003.
        config.clock = fixedNow;
        m_service = std::make_unique<SeededService>(dbPath(), config, serverOptions());
        // Each test has its own server, and every client below connects to this port.
        m_port = m_service->port();
    }

    virtual std::string reportKey() const { return kReportKey; }
    virtual HttpServerOptions serverOptions() const { return {}; }
    const std::string &dbPath() const { return m_target; }

    // A new client is made on each call, so each request uses its own connection.
    httplib::Result get(const std::string &target)
    {
        httplib::Client client("127.0.0.1", m_port);
        return client.Get(target.c_str());
    }

    httplib::Result post(const std::string &target, const std::string &body = {}, const char *type = kForm)
    {
        httplib::Client client("127.0.0.1", m_port);
        return client.Post(target.c_str(), body, type);
    }

    // A failed request becomes "(no reply)" instead of being dereferenced. The comparison then
    // fails with readable text.
    std::string bodyOf(const httplib::Result &result)
    {
        if (!result)
            return "(no reply)";
        return result->body;
    }

    // By default the lookup sends no card code, uses project 220100 for both project fields of the
    // token, and stamps it at the fixed time.
    protocol::ReplyList lookup(const std::string &number, const std::string &code = std::string(protocol::kNoCardCode),
                               const std::string &project = "220100", protocol::Timestamp when = fixedNow())
    {
        return protocol::ParseReply(
            bodyOf(get(kCardPath + protocol::cardLookupToken(scrambler, when, project, project, number, code))));
    }

    // The whole booking travels in the stamped token of the query, so the POST body stays empty.
    // The reply is trimmed before it is compared.
    std::string book(const BlockSpec &fields, const char *path = kTransactPath, protocol::Timestamp when = fixedNow())
    {
        return protocol::trimmed(bodyOf(post(path + protocol::bookingStampedBlock(scrambler, when, blockText(fields)))));
    }

    // Balance, transaction count and visit counter of every seeded card.
    std::map<long long, std::tuple<long long, long long, long long>> snapshot()
    {
        // This opens the database file the server writes to, so the values come from storage and
        // not from a reply.
        Store store(dbPath());
        std::map<long long, std::tuple<long long, long long, long long>> cards;
        for (long long number : kSeededCards) {
            const CardRecord card = *store.card(number);
            cards[number] = {card.balance, card.transactionCount, card.visitCounter};
        }
        return cards;
    }

    // Members are built in declaration order. m_dir comes first so freshStore can place the file
    // in it, and it is destroyed last, after m_service.
    TempDir m_dir;
    std::string m_target = freshStore(m_dir, "central.db");
    std::unique_ptr<SeededService> m_service;
    int m_port = 0;
};

// Keys the terminal reads without unscrambling.
std::string read(const protocol::ReplyList &reply, const std::string &key)
{
    if (key == "BLACKLIST" || key == "CARDYEARVISITS" || key == "CUSTOMERCATEGORYID")
        return reply.value(key);
    // Every other key is unscrambled with the test's scrambler, so the expected values in the
    // tables below are plain text.
    return reply.unscrambled(key, scrambler);
}

TEST_F(HttpTest, connectivityTestAnswers)
{
    const auto result = get("/");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_FALSE(result->body.empty());
}

TEST_F(HttpTest, settingsCallAnswersTheProjectAndKeepsTheLines)
{
    // The block joins terminal SHOP00001 and project 220100, as the refusal cases show by changing
    // each part in turn.
    const std::string id = protocol::settingsStampedBlock(scrambler, fixedNow(), "SHOP00001220100  1.0.0.1");
    // The printer value carries %20 and %26. The stored lines below hold "Demo Printer & Co", so
    // %26 is decoded inside the value and does not split a pair.
    const auto result = post(kSettingsPath + id, "sound=1&LanguageId=0&printer=Demo%20Printer%20%26%20Co");
    ASSERT_TRUE(result);
    const protocol::ReplyList reply = protocol::ParseReply(result->body);
    ASSERT_FALSE(reply.lines().empty());
    EXPECT_EQ(reply.lines().front(), "version=1");
    EXPECT_EQ(reply.value("Name"), "Demo Shop");
    EXPECT_EQ(reply.integer("rewardunit", 0), 100);
    EXPECT_EQ(reply.integer("allowedunregtrans", 0), -1);
    EXPECT_EQ(reply.value("custcompanydata2"), "Demo Shop Station");
    EXPECT_EQ(reply.unscrambled("event", scrambler), "Double points weekend");
    EXPECT_EQ(reply.integer("LanguageId", -1), 0) << "the language chosen at the terminal wins";

    std::vector<std::string> items;
    std::string list = reply.value("custextra3");
    // custextra3 holds scrambled items joined by "</e>". Each pass unscrambles the text before a
    // separator and erases through its four characters. The piece after the last separator is
    // added once the loop ends, so "A</e>B</e>C" yields A, B, C.
    for (std::size_t at; (at = list.find("</e>")) != std::string::npos; list.erase(0, at + 4))
        items.push_back(scrambler.Unscramble(list.substr(0, at)));
    items.push_back(scrambler.Unscramble(list));
    EXPECT_EQ(items, (std::vector<std::string>{"Bronze", "Silver", "Gold"}));

    // The stored settings are found by terminal id, so the form lines sent by SHOP00001 can be
    // read back directly.
    const auto stored = Store(dbPath()).storedSettingsLines("SHOP00001");
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("printer=Demo Printer & Co"), std::string::npos);
}

TEST_F(HttpTest, settingsCallRefusals)
{
    const auto id = [](const char *block, protocol::Timestamp when = fixedNow()) {
        return kSettingsPath + protocol::settingsStampedBlock(scrambler, when, block);
    };
    const struct {
        const char *label;
        std::string target;
        const char *reply;
    } cases[] = {
        {"unknown terminal", id("SHOP00009220100  1.0.0.1"), "version=0"},
        {"terminal of another project", id("SHOP00002220100  1.0.0.1"), "version=0"},
        {"unknown project", id("SHOP00001999999  1.0.0.1"), "version=0"},
        {"garbage", std::string(kSettingsPath) + "garbage", "version=0"},
        {"no id", "/SW2012/Settings/settings4.dll/", "version=0"},
        {"yesterday", id("SHOP00001220100  1.0.0.1", dayBefore(fixedNow())), "ERROR=1003"},
    };
    // Every refusal still comes back with a body: "version=0" for an unknown terminal, project or
    // token, and ERROR=1003 for a stamp from the day before.
    for (const auto &c : cases)
        EXPECT_EQ(protocol::trimmed(bodyOf(post(c.target, "sound=1"))), c.reply) << c.label;
}

// Expected keys are compared through read(), either plain or unscrambled. Absent keys must not
// appear in the reply at all.
struct CardCase {
    const char *label;
    const char *number;
    const char *code;
    const char *project;
    std::vector<std::pair<std::string, std::string>> expected;
    std::vector<std::string> absent;
};

TEST_F(HttpTest, cardLookupOfEverySeededKind)
{
    const char *none = "0000000000";
    // The cases with number "000000" can find their card only through the code field: a
    // five-character or ten-character code, or a card number typed as card data.
    const CardCase cases[] = {
        {"loyalty card with customer", "100001", none, "220100",
         {{"CARDCARDNBR", "100001"}, {"CARDCARDTYPE", "1"}, {"CARDBALANCE", "1250"}, {"CARDID__CUSTOMER", "1"},
          {"CARDID__ORGANIZATION", "1"}, {"CARDNBRTRANSACTIONS", "12"}, {"CARDTOTALSUM", "15600"},
          {"CARDLASTVISIT", "11-03-2025"}, {"BLACKLIST", "0"}, {"CUSTOMERCATEGORYID", "0"},
          {"CUSTOMERNAME", "Vries"}, {"CUSTOMERNAMEADD", "de"}, {"CUSTOMERFIRSTNAME", "Jan"},
          {"CUSTOMERDATE_BIRTH", "14-03-1985"}, {"CUSTOMERSTREET", "Kerkstraat"}, {"CUSTOMERCITY", "Amsterdam"},
          {"CUSTOMERCH_MAILING", "1"}, {"CUSTOMEREXTRAFIELD3", "Gold"}, {"CUSTOMERID__CUSTCOMPANY", "1"},
          {"CARDYEARVISITS", "0"}, {"CARDCOMPANYCARD", "-1"}},
         {"PARENTCARD"}},
        {"loyalty card without customer", "100002", none, "220100",
         {{"CARDBALANCE", "40"}, {"CARDID__CUSTOMER", "0"}},
         {"CUSTOMERNAME", "CUSTOMERCATEGORYID"}},
        {"blocked card", "100003", none, "220100", {{"BLACKLIST", "1"}, {"CUSTOMERNAME", "Blok"}}, {}},
        {"anonymous customer", "100004", none, "220100", {{"CUSTOMERCATEGORYID", "31"}, {"CARDBALANCE", "75"}},
         {"CUSTOMERNAME", "CUSTOMERSTREET"}},
        {"master card", "100005", none, "220100", {{"CARDCARDTYPE", "6"}}, {}},
        {"company card", "100006", none, "220100",
         {{"CARDCARDTYPE", "5"}, {"CARDCOMPANYCARD", "2"}, {"CUSTOMERNAME", "Smit"}}, {}},
        {"fresh gift card", "100007", none, "220100",
         {{"CARDCARDTYPE", "2"}, {"CARDBALANCE", "0"}, {"CARDNBRTRANSACTIONS", "0"}, {"CARDHASCHIP", "1"},
          {"CARDDATE_BLOCKED", "14-03-2026"}, {"CARDCARDNOTE", "Welcome gift"}},
         {}},
        {"used-up gift card", "100008", none, "220100", {{"CARDBALANCE", "0"}, {"CARDNBRTRANSACTIONS", "3"}}, {}},
        {"expired gift card", "100009", none, "220100",
         {{"CARDBALANCE", "2500"}, {"CARDDATE_BLOCKED", "12-02-2025"}}, {}},
        {"gift card of another organisation", "100010", none, "220100", {{"CARDID__ORGANIZATION", "2"}}, {}},
        {"card with a parent account", "100011", none, "220100",
         {{"PARENTCARDNBR", "100001"}, {"PARENTCARD", "Jan de Vries"}, {"CUSTOMERFIRSTNAME", "Anna"}}, {}},
        {"seven-digit card number", "1000012", none, "220100",
         {{"CARDCARDNBR", "1000012"}, {"CUSTOMERNAME", "Jansen"}}, {}},
        {"five-character card code", "000000", "88001", "220100", {{"CARDCARDNBR", "1000012"}}, {}},
        {"ten-character card code", "000000", "2201000007", "220100", {{"CARDCARDNBR", "100007"}}, {}},
        {"card number typed as card data", "000000", "100001", "220100", {{"CUSTOMERNAME", "Vries"}}, {}},
        {"money project", "200001", none, "220200", {{"CARDBALANCE", "2500"}, {"CUSTOMERNAME", "Bakker"}}, {}},
    };
    for (const CardCase &c : cases) {
        const protocol::ReplyList reply = lookup(c.number, c.code, c.project);
        // The ASSERT stops the whole test at the first error reply, so any later cases do not run.
        // The raw reply text is added to the message.
        ASSERT_FALSE(protocol::IsErrorReply(reply)) << c.label << ": " << reply.text();
        for (const auto &[key, value] : c.expected)
            EXPECT_EQ(read(reply, key), value) << c.label << " " << key;
        for (const std::string &key : c.absent)
            EXPECT_FALSE(reply.contains(key)) << c.label << " " << key;
    }
}

TEST_F(HttpTest, cardLookupRefusals)
{
    std::string badChecksum = protocol::cardLookupToken(scrambler, fixedNow(), "220100", "220100", "100001",
                                                        std::string(protocol::kNoCardCode));
    // A valid token is built, then only its last character is flipped between '0' and '1'. The
    // service answers that change with 1001.
    badChecksum.back() = badChecksum.back() == '0' ? '1' : '0';
    const struct {
        const char *label;
        protocol::ReplyList reply;
        const char *code;
    } cases[] = {
        {"card of another project", lookup("200001"), "1007"},
        {"unknown number", lookup("999999"), "1006"},
        {"unknown code", lookup("000000", "NOPE-0001"), "1006"},
        {"typed number of an unknown card", lookup("000000", "999999"), "1006"},
        {"typed number of another project's card", lookup("000000", "200001"), "1007"},
        {"no number and no code", lookup("000000"), "1006"},
        {"yesterday's token", lookup("100001", "0000000000", "220100", dayBefore(fixedNow())), "1003"},
        {"bad checksum", protocol::ParseReply(bodyOf(get(kCardPath + badChecksum))), "1001"},
    };
    // Each case must be an error reply, and its code is compared as text.
    for (const auto &c : cases) {
        EXPECT_TRUE(protocol::IsErrorReply(c.reply)) << c.label;
        EXPECT_EQ(protocol::ErrorCode(c.reply), c.code) << c.label;
    }
}

// All fields other than card, direction, value and the balance the terminal saw keep their
// BlockSpec defaults. The default is project 220100, the project whose cards the plain bookings
// below succeed on.
BlockSpec booking(const char *card, bool add, long long value, long long balanceSeen = 0)
{
    BlockSpec fields;
    fields.cardNumber = card;
    fields.add = add;
    fields.value = value;
    fields.balance = balanceSeen;
    return fields;
}

// The booking moves to project 220200 and terminal SHOP00002, and its point fields are zeroed. The
// value is then booked as it stands: 2500 plus 1234 gives SUCCESS=3734.
BlockSpec moneyBooking(const char *card, bool add, long long value, long long balanceSeen = 0)
{
    BlockSpec fields = booking(card, add, value, balanceSeen);
    fields.project = "220200";
    fields.terminal = "SHOP00002";
    fields.rewardType = "0";
    fields.pointsPerUnit = 0;
    fields.rewardUnit = 0;
    return fields;
}

TEST_F(HttpTest, bookingsAndRefusals)
{
    const struct {
        const char *label;
        BlockSpec fields;
        const char *reply;
    } steps[] = {
        {"purchase of 12.50 earns 12 points", booking("100001", true, 1250, 1250), "SUCCESS=1262;BOOKED=12"},
        {"redeem 262 points", booking("100001", false, 262, 1262), "SUCCESS=1000;BOOKED=262"},
        {"redeem more than the balance", booking("100001", false, 1001, 1000), "ERROR=400"},
        {"purchase below one reward unit", booking("100001", true, 99), "ERROR=151"},
        {"redeem on a card without customer", booking("100002", false, 10), "ERROR=327"},
        {"blocked card", booking("100003", true, 500), "ERROR=700"},
        {"company card cannot add", booking("100006", true, 500), "ERROR=700"},
        {"expired gift card", booking("100009", false, 100), "ERROR=700"},
        {"gift card of another organisation", booking("100010", false, 100), "ERROR=700"},
        {"seven-digit card number", booking("1000012", false, 100, 500), "SUCCESS=400;BOOKED=100"},
        {"card of the other project", booking("200001", false, 10), "ERROR=1007"},
        {"unknown card", booking("999999", true, 500), "ERROR=1006"},
        {"money purchase adds the cents", moneyBooking("200001", true, 1234), "SUCCESS=3734;BOOKED=1234"},
        {"below the required balance", moneyBooking("200005", false, 100), "ERROR=450"},
        {"gift card redemption", moneyBooking("200004", false, 1250), "SUCCESS=3750;BOOKED=1250"},
        {"gift card top-up", moneyBooking("200003", true, 2500), "SUCCESS=2500;BOOKED=2500"},
        // The terminal sends the balance it saw, so consecutive bookings are different requests.
        {"unregistered card, booking 1 of 3", moneyBooking("200002", true, 100, 1000), "SUCCESS=1100;BOOKED=100"},
        {"unregistered card, booking 2 of 3", moneyBooking("200002", true, 100, 1100), "SUCCESS=1200;BOOKED=100"},
        {"unregistered card, booking 3 of 3", moneyBooking("200002", false, 50, 1200), "SUCCESS=1150;BOOKED=50"},
        {"unregistered card, one too many", moneyBooking("200002", true, 100, 1150), "ERROR=500"},
    };
    // The steps run in order on one database, so each balance follows from the step before. For
    // 100001: 1250 plus 12 points from 12.50 gives 1262, redeeming 262 leaves 1000, and 1001 is
    // then refused with 400.
    for (const auto &step : steps)
        EXPECT_EQ(book(step.fields), step.reply) << step.label;

    // Of all the steps on 100001, only its two successes counted, taking the transactions from 12
    // to 14 and moving its last visit to 14-03-2025.
    EXPECT_EQ(read(lookup("100001"), "CARDBALANCE"), "1000");
    EXPECT_EQ(read(lookup("100001"), "CARDNBRTRANSACTIONS"), "14");
    EXPECT_EQ(read(lookup("100001"), "CARDLASTVISIT"), "14-03-2025");
    // The total of 200001 includes the 1234 booked above.
    EXPECT_EQ(read(lookup("200001", "0000000000", "220200"), "CARDTOTALSUM"), "13734");
}

TEST_F(HttpTest, bookingRequestFaults)
{
    // A booking stamped a day before the service's clock is refused with 1003, just as the card
    // and settings calls are.
    EXPECT_EQ(book(booking("100001", true, 500), kTransactPath, dayBefore(fixedNow())), "ERROR=1003");
    BlockSpec unknownTerminal = booking("100001", true, 500);
    unknownTerminal.terminal = "SHOP00009";
    EXPECT_EQ(book(unknownTerminal), "ERROR=200");
    // A query of hex digits that is not a valid stamped block is answered ERROR=200, the same code
    // as an unknown terminal.
    EXPECT_EQ(protocol::trimmed(bodyOf(post(std::string(kTransactPath) + "00FF00FF"))), "ERROR=200");
}

TEST_F(HttpTest, theSameRequestTwiceIsBookedOnce)
{
    const std::string target = kTransactPath
        + protocol::bookingStampedBlock(scrambler, fixedNow(), blockText(booking("100001", false, 50, 1250)));
    // The second post of the same target gets the first reply again. The balance stays at 1250
    // minus 50, not 1150.
    EXPECT_EQ(protocol::trimmed(bodyOf(post(target))), "SUCCESS=1200;BOOKED=50");
    EXPECT_EQ(protocol::trimmed(bodyOf(post(target))), "SUCCESS=1200;BOOKED=50");
    // The token reads the same in lower-case hexadecimal: still the same request.
    std::string otherCase = target;
    // The search starts after the path, so only the token is changed. The ASSERT makes sure it
    // holds an upper-case hex letter.
    const std::size_t letter = otherCase.find_first_of("ABCDEF", std::string(kTransactPath).size());
    ASSERT_NE(letter, std::string::npos);
    otherCase[letter] = static_cast<char>(otherCase[letter] - 'A' + 'a');
    EXPECT_EQ(protocol::trimmed(bodyOf(post(otherCase))), "SUCCESS=1200;BOOKED=50");
    EXPECT_EQ(read(lookup("100001"), "CARDBALANCE"), "1200");
    // The three posts left exactly one transaction row for the card.
    EXPECT_EQ(Store(dbPath()).transactions(100001).size(), 1u);
}

TEST_F(HttpTest, visitTwiceOnOneDay)
{
    // A first visit is answered with the new visit counter. A second on the same day gets
    // ERROR=201, and a blocked card gets ERROR=700.
    EXPECT_EQ(book(booking("100001", true, 1), kVisitsPath), "SUCCESS=1");
    EXPECT_EQ(book(booking("100001", true, 1), kVisitsPath), "ERROR=201");
    EXPECT_EQ(book(booking("100003", true, 1), kVisitsPath), "ERROR=700");
    const protocol::ReplyList card = lookup("100001");
    EXPECT_EQ(read(card, "CARDVISITCOUNTER"), "1");
    EXPECT_EQ(read(card, "CARDVISITLAST"), "14-03-2025");
    EXPECT_EQ(read(card, "CARDYEARVISITS"), "1");
    EXPECT_EQ(read(card, "CARDBALANCE"), "1250") << "a visit books nothing";
    EXPECT_EQ(book(booking("100005", true, 1), kVisitsPath), "ERROR=700") << "master card";

    // The demo's entrance guest: 27 visits, the last three days before the seeding day.
    EXPECT_EQ(read(lookup("100015"), "CARDVISITLAST"), "11-03-2025");
    // The counter goes from the seeded 27 to 28, because the last visit was on an earlier day.
    EXPECT_EQ(book(booking("100015", true, 1), kVisitsPath), "SUCCESS=28");
}

std::string errorRecord(const std::string &key, const std::string &error)
{
    // The error text is pasted in without escaping, so a caller can put quotes and fields of its
    // own inside it.
    return "{\"apiKey\": \"" + key + "\", \"attachment\": \"" + key + "\", \"error\": \"" + error
        + "\", \"program\": \"Stampwise Classic\", \"project\": \"220100\" }";
}

TEST_F(HttpTest, errorLogKeepsTheReportWithoutItsKey)
{
    // The error holds quotes and a "program" field of its own. The stored row must still keep it
    // whole, together with the record's real program.
    const std::string error = "EAccessViolation Access violation at \"0x0\", \"program\": \"x\"";
    const auto result = post(kErrorLogPath, errorRecord(kReportKey, error));
    ASSERT_TRUE(result);
    EXPECT_EQ(protocol::trimmed(result->body), "ok");
    // A record cut off after its key is still answered "ok" but is not stored.
    EXPECT_EQ(protocol::trimmed(bodyOf(post(kErrorLogPath, "{\"apiKey\": \"" + std::string(kReportKey) + "\" broken"))),
              "ok");

    const auto rows = Store(dbPath()).errorReports();
    ASSERT_EQ(rows.size(), 1u) << "a record that does not read is not kept";
    EXPECT_EQ(rows[0].error, error);
    EXPECT_EQ(rows[0].program, "Stampwise Classic");
    EXPECT_EQ(rows[0].project, "220100");
    // The remote is the loopback address the test client connected from.
    EXPECT_EQ(rows[0].remote, "127.0.0.1");
    // The key must appear in none of the stored fields.
    for (const ErrorReportRow &row : rows)
        EXPECT_EQ((row.error + row.program + row.project).find(kReportKey), std::string::npos);
}

TEST_F(HttpTest, onlyReportsWithTheConfiguredKeyAreKept)
{
    // A wrong key gets the same "ok" as the right one, but only the record with the right key is
    // kept.
    EXPECT_EQ(protocol::trimmed(bodyOf(post(kErrorLogPath, errorRecord("WrongKeyWrongKeyWrong+", "first")))), "ok");
    EXPECT_EQ(protocol::trimmed(bodyOf(post(kErrorLogPath, errorRecord(kReportKey, "second")))), "ok");
    const auto rows = Store(dbPath()).errorReports();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].error, "second");
}

class HttpWithoutReportKeyTest : public HttpTest {
protected:
    std::string reportKey() const override { return {}; }
};

// Without a key of its own the service cannot tell a terminal from anyone else: it keeps nothing,
// so nobody can push the real reports out of the log.
TEST_F(HttpWithoutReportKeyTest, noReportIsKept)
{
    EXPECT_EQ(protocol::trimmed(bodyOf(post(kErrorLogPath, errorRecord(kReportKey, "first")))), "ok");
    // Even a record whose apiKey is empty, like the configured key, is not kept.
    EXPECT_EQ(protocol::trimmed(bodyOf(post(kErrorLogPath, errorRecord("", "second")))), "ok");
    EXPECT_TRUE(Store(dbPath()).errorReports().empty());
}

TEST_F(HttpTest, malformedRequestsNeitherCrashNorChangeData)
{
    // The snapshot is compared after all the cases. None of them may change a balance, a
    // transaction count or a visit counter.
    const auto before = snapshot();
    // The 7000-character id still reaches the handlers and gets a protocol error, while the
    // 100000-character one is refused with 414 first.
    const std::string huge(100000, 'A');
    const std::string long7k(7000, '0');
    const struct {
        const char *label;
        bool isPost;
        std::string target;
        std::string body;
        int status; // 0: no reply is also fine
        const char *reply;
    } cases[] = {
        {"card: empty id", false, kCardPath, "", 200, "ERROR=1001"},
        {"card: no query", false, "/SW2012/Card/Card4.dll/", "", 200, "ERROR=1001"},
        {"card: garbage id", false, std::string(kCardPath) + "GARBAGE%00%FF", "", 200, "ERROR=1001"},
        {"card: long id", false, kCardPath + long7k, "", 200, "ERROR=1001"},
        {"card: huge id", false, kCardPath + huge, "", 414, nullptr},
        {"settings: garbage id", true, std::string(kSettingsPath) + "2025031410301512345", "a=b", 200, "version=0"},
        {"settings: huge body", true, std::string(kSettingsPath) + "x", std::string(300 * 1024, 'a'), 413, nullptr},
        {"booking: empty token", true, kTransactPath, "", 200, "ERROR=200"},
        {"booking: no query", true, "/SW2012/Transact/Transact11.dll", "", 200, "ERROR=200"},
        {"booking: garbage", true, std::string(kTransactPath) + "hello", "", 200, "ERROR=200"},
        {"booking: long token", true, kTransactPath + long7k, "", 200, "ERROR=200"},
        {"booking: huge token", true, kTransactPath + huge, "", 414, nullptr},
        {"visit: garbage", true, std::string(kVisitsPath) + "0", "", 200, "ERROR=200"},
        {"unknown path", false, "/SW2012/Card/Card5.dll/?id=1", "", 404, nullptr},
        {"dot is not a wildcard", true, "/SW2012/Transact/Transact11Xdll?00", "", 404, nullptr},
        {"settings path by GET", false, std::string(kSettingsPath) + "1", "", 404, nullptr},
    };
    for (const auto &c : cases) {
        const auto result = c.isPost ? post(c.target, c.body) : get(c.target);
        // Only a case that expects a refusal may end without any reply.
        if (!result) {
            EXPECT_NE(c.status, 200) << c.label << ": no reply";
            continue;
        }
        EXPECT_EQ(result->status, c.status) << c.label;
        if (c.reply) {
            EXPECT_EQ(protocol::trimmed(result->body), c.reply) << c.label;
        }
    }
    // The same cards read the same before and after the malformed requests.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(read(lookup("100001"), "CARDBALANCE"), "1250") << "the service still answers";
}

// Requests beyond the sizes the protocol needs are refused before they take memory; the
// service answers the next client as usual.
TEST_F(HttpTest, oversizedHeadsAndBodiesAreRefused)
{
    // The head has far more header lines than the server accepts. The second case sends it without
    // a blank line and is still refused with 431.
    std::string manyLines = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 100; ++i)
        manyLines += "X-Line-" + std::to_string(i) + ": 1\r\n";
    const struct {
        const char *label;
        std::string request;
        const char *status;
    } cases[] = {
        {"a hundred header lines", manyLines + "\r\n", "HTTP/1.1 431 "},
        {"header lines that never end", manyLines, "HTTP/1.1 431 "},
        {"one huge header", "GET / HTTP/1.1\r\nX-Big: " + std::string(20000, 'a') + "\r\n\r\n", "HTTP/1.1 431 "},
        {"request line without end", "GET /" + std::string(10000, 'a'), "HTTP/1.1 414 "},
        {"announced body too large", "POST /push/logtoserver.dll HTTP/1.1\r\nHost: x\r\nContent-Length: 1000000000000\r\n\r\n",
         "HTTP/1.1 413 "},
        {"chunked body", "POST /push/logtoserver.dll HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n",
         "HTTP/1.1 411 "},
        {"no request line", "hello\r\n\r\n", "HTTP/1.1 400 "},
    };
    // Each case runs on its own raw connection, and only the status line up to its first CRLF is
    // checked.
    for (const auto &c : cases) {
        RawConnection connection(m_port);
        ASSERT_TRUE(connection.connected());
        connection.send(c.request);
        const std::string reply = connection.receive("\r\n");
        EXPECT_EQ(reply.substr(0, std::string(c.status).size()), c.status) << c.label;
    }
    EXPECT_EQ(read(lookup("100001"), "CARDBALANCE"), "1250");
}

// A head is judged the same whether it arrives whole or cut by the network just after a CR: a head
// at each limit passes, one byte or line more is refused.
TEST(HttpHeadParser, headsAtTheLimitsPassEvenWhenCutAfterACarriageReturn)
{
    // The first three values are the request-line bytes, the header bytes and the header lines
    // that the cases below test at and just past their limits.
    const HttpSizeLimits limits{64, 128, 4, 1000};
    const std::string version = " HTTP/1.0"; // needs no Host
    const auto lineOf = [&](std::size_t length) {
        // lineOf(n) yields a request line of exactly n bytes without its line end: five for "GET
        // /", nine for the version and the rest 'a'. lineOf(64) holds 50 of them.
        return "GET /" + std::string(length - 5 - version.size(), 'a') + version;
    };
    // Header bytes count every header line with its line end.
    const auto headerOf = [](std::size_t length) { return "X: " + std::string(length - 3 - 2, 'b') + "\r\n"; };
    // This is four lines, exactly the line limit, and the next case adds a fifth.
    const std::string fourLines = "A: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\n";
    const struct {
        const char *label;
        std::string head;
        int refusal; // 0: complete
    } cases[] = {
        {"request line at the limit", lineOf(64) + "\r\n\r\n", 0},
        {"request line one byte over", lineOf(65) + "\r\n\r\n", 414},
        {"header bytes at the limit", lineOf(20) + "\r\n" + headerOf(128) + "\r\n", 0},
        {"header bytes one over", lineOf(20) + "\r\n" + headerOf(129) + "\r\n", 431},
        {"header lines at the limit", lineOf(20) + "\r\n" + fourLines + "\r\n", 0},
        {"one header line more", lineOf(20) + "\r\n" + fourLines + "E: 5\r\n\r\n", 431},
    };
    for (const auto &c : cases) {
        const HttpHead whole = parseHttpHead(c.head, limits);
        EXPECT_EQ(whole.status, c.refusal ? HttpHead::Status::Refused : HttpHead::Status::Complete) << c.label;
        EXPECT_EQ(whole.refusal, c.refusal) << c.label;
        // Every cut after a CR: not yet decided, or decided as the whole head is.
        for (std::size_t cut = c.head.find('\r'); cut != std::string::npos; cut = c.head.find('\r', cut + 1)) {
            const HttpHead part = parseHttpHead(std::string_view(c.head).substr(0, cut + 1), limits);
            EXPECT_TRUE(part.status == HttpHead::Status::Incomplete
                        || (part.status == whole.status && part.refusal == whole.refusal))
                << c.label << ", cut after byte " << cut << ": refused " << part.refusal;
        }
    }
}

// Large form bodies come with "Expect: 100-continue"; the client waits for the interim reply.
TEST_F(HttpTest, bodyAnnouncedWithExpectContinue)
{
    const std::string body = errorRecord(kReportKey, "late body");
    RawConnection connection(m_port);
    connection.send("POST /push/logtoserver.dll HTTP/1.1\r\nHost: x\r\nExpect: 100-continue\r\nContent-Length: "
                    + std::to_string(body.size()) + "\r\n\r\n");
    // The body is sent only after the interim reply arrives, so the server must send it without
    // waiting for the body.
    EXPECT_EQ(connection.receive("\r\n\r\n"), "HTTP/1.1 100 Continue\r\n\r\n");
    connection.send(body);
    EXPECT_NE(connection.receive("ok").find("\r\n\r\nok"), std::string::npos);
    ASSERT_EQ(Store(dbPath()).errorReports().size(), 1u);
}

TEST_F(HttpTest, requestFollowedByTheEndOfInputIsAnswered)
{
    RawConnection connection(m_port);
    connection.send("GET / HTTP/1.0\r\n\r\n");
    // Half-closing the socket ends the input right after the head, and the reply is still sent.
    connection.endSending();
    const std::string reply = connection.receive();
    EXPECT_EQ(reply.substr(0, 13), "HTTP/1.1 200 ");
    EXPECT_NE(reply.find("stampcentral is running"), std::string::npos);
}

TEST_F(HttpTest, keptConnectionServesOneRequestAfterAnother)
{
    httplib::Client client("127.0.0.1", m_port);
    // All three lookups share one connection. Each reply carries its own card number, so the
    // replies are not mixed up.
    client.set_keep_alive(true);
    for (const char *number : {"100001", "100002", "100001"}) {
        const auto result = client.Get(
            (kCardPath + protocol::cardLookupToken(scrambler, fixedNow(), "220100", "220100", number, "0000000000"))
                .c_str());
        ASSERT_TRUE(result) << number;
        EXPECT_EQ(read(protocol::ParseReply(result->body), "CARDCARDNBR"), number);
    }
}

// One worker and a short deadline: clients that trickle their requests hold no worker and are cut off.
class HttpSlowClientTest : public HttpTest {
protected:
    HttpServerOptions serverOptions() const override
    {
        HttpServerOptions options;
        // With a 300 ms deadline and a single worker, a client that holds its request open would
        // block everyone else unless it is cut off.
        options.requestDeadline = std::chrono::milliseconds(300);
        options.workers = 1;
        return options;
    }
};

TEST_F(HttpSlowClientTest, tricklingClientsNeitherStarveOthersNorStayForever)
{
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 8; ++i) {
        slow.push_back(std::make_unique<RawConnection>(m_port));
        // Each connection stops partway through a header name, so none of their heads is complete.
        slow.back()->send("GET / HTTP/1.1\r\nHo");
    }
    // This lookup is answered while the eight heads wait, so unfinished heads do not take the only
    // worker.
    EXPECT_EQ(read(lookup("100001"), "CARDBALANCE"), "1250") << "answered while eight clients trickle";

    RawConnection &trickler = *slow.front();
    // One byte goes out every 20 ms, for at most about four seconds. The loop stops early once a
    // send fails, after the deadline has passed and the server has answered 408 and closed.
    for (int i = 0; i < 200 && trickler.send("s"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string reply = trickler.receive();
    EXPECT_EQ(reply.substr(0, 13), "HTTP/1.1 408 ");
    EXPECT_TRUE(trickler.closedByPeer());
}

TEST_F(HttpSlowClientTest, stopEndsServingWhileClientsHoldConnections)
{
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 8; ++i) {
        slow.push_back(std::make_unique<RawConnection>(m_port));
        // Each connection announces 100 body bytes but sends only one.
        slow.back()->send("POST /push/logtoserver.dll HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{");
    }
    // stop() must return while the eight bodies are unfinished. Each connection then ends with no
    // reply, and nothing listens on the port.
    m_service->stop();
    for (auto &connection : slow)
        EXPECT_TRUE(connection->receive().empty() && connection->closedByPeer());
    EXPECT_FALSE(get("/")) << "nobody listens after the stop";
}

} // namespace

// A kept connection ends after its last allowed request, and its last reply says so, so that no
// client holds a connection for good.
class HttpKeptConnectionLimitTest : public HttpTest {
protected:
    HttpServerOptions serverOptions() const override
    {
        HttpServerOptions options;
        // A connection is closed after three requests.
        options.maxRequestsPerConnection = 3;
        return options;
    }
};

TEST_F(HttpKeptConnectionLimitTest, keptConnectionEndsAfterItsLastRequest)
{
    RawConnection connection(m_port);
    const std::string request = "GET / HTTP/1.1\r\nHost: a\r\n\r\n";
    // All three requests go out in one send, before any reply is read.
    ASSERT_TRUE(connection.send(request + request + request));
    const std::string replies = connection.receive();
    EXPECT_TRUE(connection.closedByPeer());
    const std::size_t last = replies.rfind("HTTP/1.1 200 ");
    ASSERT_NE(last, std::string::npos) << replies;
    // The third status line found is also the last one, so the connection carried three replies.
    EXPECT_EQ(replies.find("HTTP/1.1 200 ", replies.find("HTTP/1.1 200 ", 1) + 1), last) << "three replies\n" << replies;
    // The first "Connection: close" comes no earlier than the last reply, so only that reply says
    // it, and the next line checks that it does.
    EXPECT_EQ(replies.find("Connection: close"), replies.find("Connection: close", last)) << replies;
    EXPECT_NE(replies.find("Connection: close", last), std::string::npos) << replies;
}
