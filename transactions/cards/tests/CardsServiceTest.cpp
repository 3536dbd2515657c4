// Vouchers, gift card conversion and card transfer end to end: the terminal's requests over the
// real client against the seeded reference service on loopback, and what the service then holds.
#include "CardsTestSupport.h"

#include <CardsService.h>
#include <GiftConversionFlow.h>
#include <VoucherCode.h>
#include <VoucherList.h>
#include <VoucherReplies.h>

#include <ChipBookingRecord.h>
#include <MemoryCardModel.h>
#include <ServiceBookingTransport.h>
#include <TerminalSettings.h>
#include <TestSupport.h>

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/socket.h>

#include <QCoreApplication>

using namespace transactions::cards;
using namespace transactions::cards::testing;
using central::testing::RunningCentral;

namespace {

// The first column of the first row of a query on the service's database.
long long number(const RunningCentral &central, const std::string &query)
{
    sqlite3 *db = nullptr;
    // The value stays -1 when the database cannot be opened, the query does not prepare or it
    // yields no row, so a missing card reads as -1.
    long long value = -1;
    if (sqlite3_open(central.databasePath().c_str(), &db) == SQLITE_OK) {
        // Waits up to 2000 ms while the running service holds a lock, instead of failing at once.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_stmt *s = nullptr;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
            value = sqlite3_column_int64(s, 0);
        // Finalize and close run on every path, including after a failed open or prepare.
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return value;
}

long long balanceOf(const RunningCentral &central, long long card)
{
    // A card that is not in the table reads as -1.
    return number(central, "SELECT balance FROM cards WHERE card_number = " + std::to_string(card));
}

// Each test gets its own running service and a CardsService pointed at it.
class CardsServiceTest : public ::testing::Test {
protected:
    RunningCentral m_central;
    // Members are built in declaration order, so m_central is already running when its host is
    // handed to m_service.
    CardsService m_service{m_central.host(), demoScrambler(), {}, 5000, 5000};
};

TEST_F(CardsServiceTest, AVoucherIsFoundShownAndRedeemedOnce)
{
    // The list reply is the raw service body; parsing and matching are done by the pure functions
    // of the parsing tests.
    const std::optional<std::string> reply = m_service.voucherList("220100", 5001);
    ASSERT_TRUE(reply);
    const VoucherList list = parseVoucherList(*reply);
    ASSERT_EQ(list.status, VoucherList::Status::Ok);
    EXPECT_EQ(list.vouchers.size(), 3u); // the demo shop's; the gift shop's stays out

    // The scanned code is made with second key digit 4, and the match goes by the decoded number
    // 5001.
    const std::string scanned = voucherCodeFor(kVoucherKey, 5001, 4);
    const std::optional<std::string> page = matchingVoucherPage(list, demoCodec(), scanned);
    ASSERT_TRUE(page);
    EXPECT_TRUE(decodeVoucherPage(*page).value_or(QString()).contains(QStringLiteral("Verjaardagsvoucher")));

    const long long before = balanceOf(m_central, 100001);
    // Redeeming answers status 3 with 250 points and credits exactly those 250 to card 100001.
    EXPECT_EQ(m_service.redeem("220100", 5001, "SHOP00001").body, "message;3;250\r\n");
    EXPECT_EQ(balanceOf(m_central, 100001), before + 250);
    // Sent again (a repeated press, a retry after a lost reply): booked once.
    const std::optional<std::string> again = m_service.redeem("220100", 5001, "SHOP00001").body;
    ASSERT_TRUE(again);
    // rfind from position 0 returning 0 means the reply starts with status 1, already used; the
    // time that follows varies.
    EXPECT_EQ(again->rfind("message;1;", 0), 0u) << *again;
    EXPECT_EQ(balanceOf(m_central, 100001), before + 250);
}

TEST_F(CardsServiceTest, RedemptionsThatBookNothing)
{
    // Valid at another terminal only; a request for another project fails its checksum.
    EXPECT_EQ(m_service.redeem("220100", 5002, "SHOP00001").body, "message;2;\r\n");
    EXPECT_EQ(m_service.redeem("220200", 5001, "SHOP00002").body, "message;2;\r\n");
    // Voucher 5003 is left out because the seeded data already has it used, as the scan check
    // shows. Every other voucher must still have no redemption time.
    EXPECT_EQ(number(m_central, "SELECT COUNT(*) FROM vouchers WHERE redeemed_at <> '' AND number <> 5003"), 0);
}

TEST_F(CardsServiceTest, TheScanCheckSaysWhyAVoucherIsInvalid)
{
    const protocol::Scrambler s = demoScrambler();
    const auto reason = [&](long long voucher, const char *project) {
        // A failed request gives an empty body, which holds no invalid element, so the reason
        // reads (none).
        return voucherScanReason(m_service.voucherScan(project, voucher).value_or(""), s).value_or("(none)");
    };
    EXPECT_EQ(reason(5999, "220100"), "Voucher onbekend");
    EXPECT_EQ(reason(6001, "220100"), "Voucher hoort bij een ander programma");
    // Only the start is compared, since the time of use follows it.
    EXPECT_EQ(reason(5003, "220100").rfind("Voucher is al gebruikt op ", 0), 0u);
}

// Stands in for the screen: askYesNo returns the preset answer and every other call is recorded.
// resetAfterConversion clears the main status as a reset would, so a status set after it is the
// one that stays.
class RecordingConversionScreen final : public ConversionScreen {
public:
    bool askYesNo(const QString &) override { return answer; }
    void setMainStatus(const QString &text, bool red) override
    {
        mainStatus = text;
        mainRed = red;
    }
    void setPanelStatus(const QString &text) override { panelStatus = text; }
    void resetAfterConversion() override
    {
        ++resets;
        mainStatus.clear();
        mainRed = false;
    }
    void lookupAgain(long long card) override { lookedUp = card; }

    bool answer = true;
    QString mainStatus;
    bool mainRed = false;
    QString panelStatus;
    int resets = 0;
    long long lookedUp = 0;
};

struct Conversion {
    terminal::TerminalSettings settings;
    transactions::BookingRequest request;
    terminal::mainloop::SystemClock clock;
    protocol::Scrambler scrambler = demoScrambler();

    // Set up as the gift shop's terminal, with card type 2 and language 1, which selects the
    // English texts.
    Conversion(long long card, long long balance)
    {
        settings.ProjectCode = "220200";
        settings.TerminalCode = "SHOP00002";
        request.card.cardNumber = card;
        request.card.cardType = 2;
        request.card.balance = balance;
        request.language = 1;
    }
    // Each run gets a new NullChipReader, so no chip takes part.
    ConversionEnd run(RecordingConversionScreen &screen, transactions::BookingTransport &transport)
    {
        transactions::NullChipReader chip;
        return convertGiftCard(request, settings, screen, {&transport, &chip, &clock, &scrambler, {}});
    }
};

TEST_F(CardsServiceTest, AUsedGiftCardBecomesALoyaltyCard)
{
    transactions::ServiceBookingTransport transport(m_central.host());
    RecordingConversionScreen screen;
    Conversion conversion(200006, 0);

    // Declining ends with NotAsked, and the card keeps type 2.
    screen.answer = false;
    EXPECT_EQ(conversion.run(screen, transport), ConversionEnd::NotAsked);
    EXPECT_EQ(number(m_central, "SELECT card_type FROM cards WHERE card_number = 200006"), 2);

    screen.answer = true;
    // Accepting converts the card to type 1, looks it up again and resets the screen once.
    EXPECT_EQ(conversion.run(screen, transport), ConversionEnd::Converted);
    EXPECT_EQ(screen.lookedUp, 200006);
    EXPECT_EQ(screen.resets, 1);
    EXPECT_EQ(number(m_central, "SELECT card_type FROM cards WHERE card_number = 200006"), 1);

    // Now a loyalty card: a new request (another value) is refused, the panel says so. The
    // same request sent again would answer as the first did.
    screen.lookedUp = 0;
    conversion.request.enteredValue = 100;
    EXPECT_EQ(conversion.run(screen, transport), ConversionEnd::Refused);
    EXPECT_EQ(screen.panelStatus, QStringLiteral("Error 700"));
    // Shown after the panel's reset, so that it stays on the status line.
    EXPECT_EQ(screen.mainStatus, QStringLiteral("Error 700"));
    EXPECT_TRUE(screen.mainRed);
    EXPECT_EQ(screen.lookedUp, 0);
}

TEST_F(CardsServiceTest, AConversionWithoutReplyIsNotSentAgain)
{
    class CountingTransport final : public transactions::BookingTransport {
    public:
        // Each post is counted and then throws the given kind, so posts shows how often the flow
        // tried.
        explicit CountingTransport(protocol::ServiceError::Kind kind) : m_kind(kind) {}
        std::string post(const std::string &) override
        {
            ++posts;
            throw protocol::ServiceError(m_kind, "test");
        }
        int posts = 0;

    private:
        protocol::ServiceError::Kind m_kind;
    };
    const struct {
        protocol::ServiceError::Kind kind;
        ConversionEnd end;
        const char *text;
    } cases[] = {
        {protocol::ServiceError::Kind::NotSent, ConversionEnd::NotSent, "No connection"},
        {protocol::ServiceError::Kind::NoReply, ConversionEnd::OutcomeUnknown, "outcome is unknown"},
    };
    for (const auto &c : cases) {
        CountingTransport transport(c.kind);
        RecordingConversionScreen screen;
        Conversion conversion(200006, 0);
        // There is one post in each case: neither a refused connection nor a missing reply is sent
        // again. A NoReply ends as OutcomeUnknown rather than NotSent.
        EXPECT_EQ(conversion.run(screen, transport), c.end);
        EXPECT_EQ(transport.posts, 1);
        EXPECT_TRUE(screen.mainRed);
        EXPECT_TRUE(screen.mainStatus.contains(QLatin1String(c.text))) << screen.mainStatus.toStdString();
        EXPECT_EQ(screen.lookedUp, 0);
    }
}

TEST_F(CardsServiceTest, AChipCardsAccountMovesToANewBarcodeCard)
{
    TransferRequest request{"330001", "330004", "220300", "SHOP00003", "1", "Demo Chipshop", std::nullopt};
    // The transfer moves the old card's 600 to 330004 and blacklists 330001.
    EXPECT_EQ(m_service.transfer(request).body, "ok\r\n");
    EXPECT_EQ(balanceOf(m_central, 330004), 600);
    EXPECT_EQ(number(m_central, "SELECT blacklisted FROM cards WHERE card_number = 330001"), 1);
    // The same transfer again changes nothing and is done.
    EXPECT_EQ(m_service.transfer(request).body, "ok\r\n");
    EXPECT_EQ(balanceOf(m_central, 330004), 600);

    const struct {
        const char *oldCard;
        const char *newCard;
        const char *reply;
    } refusals[] = {
        {"330002", "330004", "ERROR=8\r\n"},  // the new card is in use now
        {"330001", "330003", "ERROR=5\r\n"},  // moved to another card before
        {"330002", "999999", "ERROR=11\r\n"}, // no such card
        {"100001", "330003", "ERROR=10\r\n"}, // a card of another project
    };
    for (const auto &r : refusals) {
        // Each refusal keeps the terminal, project and organisation and changes only the two card
        // numbers.
        request.oldCard = r.oldCard;
        request.newCard = r.newCard;
        EXPECT_EQ(m_service.transfer(request).body, r.reply) << r.oldCard << " -> " << r.newCard;
    }
    // A header changed on the way breaks the checksum.
    request = {"330002", "330003", "220300", "SHOP00003", "1", "Demo Chipshop", std::nullopt};
    const std::vector<std::string> headers = transferHeaders(request, demoScrambler());
    protocol::ClientOptions tampered;
    tampered.extraHeaders = headers;
    // Replaces the second header with a scrambled newCard of 330004 while the checksum still
    // covers 330003. Sent straight through ServiceGet, past CardsService, it gets ERROR=1.
    tampered.extraHeaders[1] = demoScrambler().Scramble("newCard") + ": " + demoScrambler().Scramble("330004");
    EXPECT_EQ(protocol::ServiceGet(protocol::serviceUrl(m_central.host(), kChipTransferPath), tampered), "ERROR=1\r\n");

    // The partner programme's transfer answers in words and sets the typed points; a balance no
    // booking could make is refused and changes nothing.
    request.balance = "1000000000";
    request.conversionType = "2";
    EXPECT_NE(m_service.transfer(request).body, "ok\r\n");
    EXPECT_EQ(balanceOf(m_central, 330003), 0);
    request.balance = "75";
    EXPECT_EQ(m_service.transfer(request).body, "ok\r\n");
    EXPECT_EQ(balanceOf(m_central, 330003), 75);
    request.oldCard = "330001";
    // The old card 330001 was moved earlier, and this conversion type answers in words instead of
    // with an ERROR code.
    EXPECT_EQ(m_service.transfer(request).body, "Chipkaart is al geconverteerd of niet gevonden.\r\n");
}

} // namespace

namespace {

// A chip card in the reader (the memory card model); writes may be refused.
class CardInReader final : public transactions::ChipReader {
public:
    // Wraps a MemoryCardModel. The three-byte code defaults to the bytes that the tests' lambdas
    // return as "A1B2C3".
    explicit CardInReader(const devices::ChipBytes &image, std::array<std::uint8_t, 3> code = {0xA1, 0xB2, 0xC3})
        : card(image, code)
    {
    }
    // connect reports the connected flag, so ReaderGone makes the reader unavailable.
    bool connect() override { return connected; }
    std::optional<std::string> transmit(std::string_view command) override
    {
        // Every command is logged first, so a command to an absent card still counts as sent.
        sent.emplace_back(command);
        if (!present)
            return std::nullopt;
        // Commands starting with FFD6, which writes() counts as writes, get the fixed answer 6581
        // while writes are refused, and the model stays unchanged.
        if (refuseWrites && command.starts_with("FFD6"))
            return std::string("6581");
        // Other commands go to the model as bytes, and its answer comes back as hex.
        return devices::hexFromBytes(card.answer(*devices::bytesFromHex(command)));
    }
    long long balance() const
    {
        // Parses the first 61 bytes of the model's memory, so the balance reflects only the writes
        // the model took.
        const devices::ChipBytes b(card.memory().begin(), card.memory().begin() + 61);
        return devices::parseChipMemory(devices::hexFromBytes(b) + "9000")->balance();
    }
    std::vector<std::string> writes() const
    {
        std::vector<std::string> w;
        // Collects the commands starting with FFD6 in the order they were sent.
        for (const std::string &c : sent)
            if (c.starts_with("FFD6"))
                w.push_back(c);
        return w;
    }
    devices::MemoryCardModel card;
    bool refuseWrites = false;
    bool present = true;
    bool connected = true;
    std::vector<std::string> sent;
};

class ScriptedTransport final : public transactions::BookingTransport {
public:
    std::string post(const std::string &request) override
    {
        // Recorded before the failure, so posted also counts attempts that never left.
        posted.push_back(request);
        if (notSent)
            throw protocol::ServiceError(protocol::ServiceError::Kind::NotSent, "refused");
        return reply;
    }
    std::string reply = "SUCCESS=612";
    bool notSent = false;
    std::vector<std::string> posted;
};

// The gift card 330001 with 600 on its chip.
devices::ChipBytes giftChip(const char *number = "330001")
{
    // Makes 256 bytes of 0xFF with one block copied in at offset 39; number replaces the card
    // number digits inside that block.
    devices::ChipBytes b(256, 0xFF);
    const devices::ChipBytes block = *devices::bytesFromHex(std::string("00ED") + number + "000258" "0001F4" "220300"
                                                            "000258" "0064");
    std::copy(block.begin(), block.end(), b.begin() + 39);
    return b;
}

// The chip takes the conversion before anything is sent, and goes back when the service does not
// convert.
TEST(GiftConversionChip, TheChipTakesTheConversionAndGoesBackWhenNotConverted)
{
    terminal::TerminalSettings s;
    s.ProjectCode = "220300";
    s.TerminalCode = "SHOP00003";
    s.club2control = true;
    s.rewardunit = 100;
    s.pointsperunit = 1;
    transactions::BookingRequest r;
    r.card = {.cardNumber = 330001, .balance = 600, .cardType = 2};
    r.add = true;
    r.pointsInput = false;
    r.enteredValue = 1234;
    r.language = 1;
    // A reward unit of 100 and 1 point per unit turn 1234 into 12 points, so the chip goes from
    // 600 to 612.
    const std::string write = devices::chipWriteCommand(devices::chipBookingRecord(
        {.add = true, .cardNumber = 330001, .oldBalance = 600, .newBalance = 612, .projectCode = "220300",
         .value = 12, .giftCard = true, .contribution = 0}));

    enum Change { None, WrongCode, WritesRefused, MasterCard, OtherCard, ServiceRefuses, NotSent, ReaderGone };
    const struct {
        const char *what;
        Change change;
        ConversionEnd end;
        long long chipAfter;
        std::size_t posted;
        const char *status;
    } cases[] = {
        {"written and sent", None, ConversionEnd::Converted, 612, 1, ""},
        {"code refused", WrongCode, ConversionEnd::ChipRefused, 600, 0, "Error PIN verification. 2 tries left"},
        {"write refused", WritesRefused, ConversionEnd::ChipRefused, 600, 0, "Error writing data"},
        {"reached through a master card", MasterCard, ConversionEnd::Converted, 600, 1, ""},
        {"another card in the reader", OtherCard, ConversionEnd::ChipRefused, 600, 0,
         "The chip card in the reader is not the booked card or holds another balance. Nothing was booked."},
        {"refused by the service", ServiceRefuses, ConversionEnd::Refused, 600, 1, "Error 3"},
        {"not sent", NotSent, ConversionEnd::NotSent, 600, 1, "No connection: the transaction was not made."},
        {"the reader gone under a card read from the chip", ReaderGone, ConversionEnd::ChipRefused, 600, 0,
         "The card reader is not connected: the booking cannot go onto the chip card. Nothing was booked."},
    };
    for (const auto &c : cases) {
        // OtherCard puts card 330002 in the reader, and WrongCode gives the card a code other than
        // the lambda's A1B2C3.
        CardInReader chip(giftChip(c.change == OtherCard ? "330002" : "330001"),
                          c.change == WrongCode ? std::array<std::uint8_t, 3>{1, 2, 3}
                                                : std::array<std::uint8_t, 3>{0xA1, 0xB2, 0xC3});
        chip.refuseWrites = c.change == WritesRefused;
        chip.connected = c.change != ReaderGone;
        ScriptedTransport transport;
        transport.notSent = c.change == NotSent;
        if (c.change == ServiceRefuses)
            transport.reply = "ERROR=3";
        RecordingConversionScreen screen;
        terminal::mainloop::SystemClock clock;
        const protocol::Scrambler scrambler = demoScrambler();
        transactions::BookingRequest request = r;
        // Through a master card lookup no command goes to the chip, yet the conversion is made.
        request.card.masterCardLookup = c.change == MasterCard;
        request.card.chipCardState = 1;
        const ConversionEnd end = convertGiftCard(
            request, s, screen, {&transport, &chip, &clock, &scrambler, [](std::string_view) { return "A1B2C3"; }});
        // The chip balance and the post count show where each case stopped. Chip refusals post
        // nothing, while a refused or unsent post still leaves the chip at 600.
        EXPECT_EQ(end, c.end) << c.what;
        EXPECT_EQ(chip.balance(), c.chipAfter) << c.what;
        EXPECT_EQ(transport.posted.size(), c.posted) << c.what;
        if (c.change == None) {
            ASSERT_EQ(chip.writes().size(), 1u);
            EXPECT_EQ(chip.writes()[0], write);
        }
        if (c.change == MasterCard) {
            EXPECT_TRUE(chip.sent.empty());
        }
        // Each case shows its status on the panel; a converted case leaves the panel empty.
        EXPECT_EQ(screen.panelStatus, QString::fromLatin1(c.status)) << c.what;
    }
}


// A chip terminal converts the gift card's value to points on the chip; the service credits the
// same points, not the cents (reward unit 100: 12,34 is 12 points on both).
TEST_F(CardsServiceTest, AChipTerminalsConversionCreditsWhatTheChipGot)
{
    // Card 200006 of the gift shop, type 2, with a zero balance.
    Conversion conversion(200006, 0);
    conversion.settings.club2control = true;
    conversion.settings.rewardunit = 100;
    conversion.settings.pointsperunit = 1;
    conversion.request.add = true;
    conversion.request.pointsInput = false;
    conversion.request.enteredValue = 1234;
    transactions::ServiceBookingTransport transport(m_central.host());
    RecordingConversionScreen screen;
    // Gift card 200006 of the gift shop with nothing on its chip.
    devices::ChipBytes image(256, 0xFF);
    const devices::ChipBytes block =
        *devices::bytesFromHex(std::string("00ED" "200006" "000000" "000000" "220200" "000000" "0000"));
    std::copy(block.begin(), block.end(), image.begin() + 39);
    CardInReader chip(image);
    terminal::mainloop::SystemClock clock;
    const ConversionEnd end = convertGiftCard(conversion.request, conversion.settings, screen,
                                              {&transport, &chip, &clock, &conversion.scrambler,
                                               [](std::string_view) { return "A1B2C3"; }});
    ASSERT_EQ(end, ConversionEnd::Converted);
    // There is exactly one write: 0 becomes 12 on the chip. The service then holds the card as
    // type 1 with the same 12, not 1234.
    ASSERT_EQ(chip.writes().size(), 1u);
    EXPECT_EQ(chip.balance(), 12);
    EXPECT_EQ(chip.writes()[0], devices::chipWriteCommand(devices::chipBookingRecord(
                                {.add = true, .cardNumber = 200006, .oldBalance = 0, .newBalance = 12,
                                 .projectCode = "220200", .value = 12, .giftCard = true, .contribution = 0})));
    EXPECT_EQ(number(m_central, "SELECT card_type FROM cards WHERE card_number = 200006"), 1);
    EXPECT_EQ(balanceOf(m_central, 200006), 12);
}

} // namespace

namespace {

TEST(CardsServiceTransfer, TheRequestNamesItsContentType)
{
    // The peer records the request's headers; the check is that transfer names form-encoded
    // content.
    const HeaderRecorder peer;
    const CardsService service(peer.host(), demoScrambler(), {}, 5000, 5000);
    EXPECT_EQ(service.transfer({"001234", "330003", "220300", "SHOP00003", "1", "Demo", std::nullopt}).body, "ok");
    EXPECT_EQ(peer.header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST(CardsServiceFailures, ARedemptionWithoutReplyHasAnUnknownOutcome)
{
    // A peer that takes the request and closes the connection without a reply.
    protocol::testing::LoopbackAcceptor silent([](int fd) {
        char buffer[4096];
        (void)::recv(fd, buffer, sizeof buffer, 0);
    });
    const CardsService dropped("127.0.0.1:" + std::to_string(silent.port()), demoScrambler(), {}, 2000, 2000);
    // The request may have been booked, so the body is empty and outcomeUnknown is set.
    const ServiceReply unknown = dropped.redeem("220100", 5001, "SHOP00001");
    EXPECT_FALSE(unknown.body);
    EXPECT_TRUE(unknown.outcomeUnknown);

    // Nobody listening: the request never left.
    int port = 0;
    {
        // The acceptor is destroyed at the end of this block, so nobody is listening on its port
        // when refused connects.
        protocol::testing::LoopbackAcceptor gone([](int) {});
        port = gone.port();
    }
    const CardsService refused("127.0.0.1:" + std::to_string(port), demoScrambler(), {}, 2000, 2000);
    const ServiceReply notSent = refused.transfer({"330001", "330004", "220300", "SHOP00003", "1", "x", std::nullopt});
    EXPECT_FALSE(notSent.body);
    // A refused connection is known to have sent nothing, so outcomeUnknown stays false.
    EXPECT_FALSE(notSent.outcomeUnknown);
}

} // namespace
