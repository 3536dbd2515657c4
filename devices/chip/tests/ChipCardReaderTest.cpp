/*
 * Tests ChipCardReader against two fakes: FakeHost records every callback the reader makes, and
 * FakeChipConnection plays a PC/SC reader with a card that can be inserted, pulled or made to
 * refuse commands. The fixture's factory counts the connections it makes, keeps a pointer to the
 * newest one and can make them reader-less. A fixed resolver supplies the security code. Each test
 * drives card events or errors and then checks the host's recorded calls, the write commands sent
 * (prefix FFD6) and the chip memory parsed back. main creates a QCoreApplication because the
 * reader owns QObjects such as its reconnect QTimer.
 */
#include "ChipImage.h"
#include "FakeChipConnection.h"

#include <ChipBookingReader.h>
#include <ChipCardReader.h>
#include <ChipCommands.h>
#include <Trace.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace std::chrono;
using devices::testing::ChipImage;
using devices::testing::FakeChipConnection;

namespace devices {
namespace {

// The host's today(), so every expected date is derived from it. For example, a renewal or
// activation lands on 2026-06-15.
constexpr year_month_day kToday = year{2025} / June / 15;

// The project and the card number as strings. The defaulted == lets EXPECT_EQ compare whole
// vectors.
struct Lookup {
    std::string project;
    std::string number;
    bool operator==(const Lookup &) const = default;
};

// Each override stores its argument or counts its call, and returns a field the test can set
// beforehand.
class FakeHost : public ChipReaderHost {
public:
    // 220100 is the project that card() writes by default. Tests change the other settings by
    // field name.
    ChipReaderSettings settings{"220100", 0, -1, -1, 0, true, 0};
    QString status;
    bool statusRed = false;
    std::vector<Lookup> lookups;
    std::vector<RenewalFee> fees;
    // Every fee is booked unless a test sets NotBooked.
    FeeBooking feeResult = FeeBooking::Booked;
    std::vector<QString> informations;
    QString header;
    bool slid = true;
    int slideBacks = 0;
    int takenOut = 0;
    bool readerButtonHidden = false;
    bool answerYes = true;
    // Empty unless a test sets it, so askNumber returns no number by default.
    std::optional<long long> number;
    QString askedLabel;

    ChipReaderSettings chipSettings() const override { return settings; }
    year_month_day today() const override { return kToday; }
    void setStatus(const QString &text, bool red) override
    {
        status = text;
        statusRed = red;
    }
    void prepareForCard() override {}
    bool slidAway() const override { return slid; }
    void slideBack() override { ++slideBacks; }
    void cardTakenOut() override { ++takenOut; }
    void lookupCard(const std::string &project, const std::string &cardNumber) override
    {
        lookups.push_back({project, cardNumber});
    }
    // Runs inside bookRenewalFee before the result is returned, so a test can change the fake
    // reader in the middle of a booking.
    std::function<void()> duringFee;
    FeeBooking bookRenewalFee(const RenewalFee &fee) override
    {
        fees.push_back(fee);
        if (duringFee)
            duringFee();
        return feeResult;
    }
    void setTransactionHeader(const QString &text) override { header = text; }
    void information(const QString &text) override { informations.push_back(text); }
    bool question(const QString &) override { return answerYes; }
    std::optional<long long> askNumber(const QString &label) override
    {
        askedLabel = label;
        return number;
    }
    bool cardConversionOpen() const override { return false; }
    void hideReaderButton() override { readerButtonHidden = true; }
    std::vector<Lookup> chipDiffers;
    void chipMayDiffer(const std::string &project, long long cardNumber) override
    {
        chipDiffers.push_back({project, std::to_string(cardNumber)});
    }
};

class ChipReaderTest : public ::testing::Test {
protected:
    FakeHost host;
    // The newest connection made by the factory, which the ChipCardReader owns. It is replaced
    // whenever the reader reconnects.
    FakeChipConnection *reader = nullptr;
    std::unique_ptr<ChipCardReader> chip;
    int connectionsMade = 0;
    // When false, the factory's connections have no readers, as if the device were unplugged.
    bool readerPlugged = true;

    void SetUp() override
    {
        // The factory runs on start() and on every reconnect.
        chip = std::make_unique<ChipCardReader>(
            host,
            [this] {
                ++connectionsMade;
                auto c = std::make_unique<FakeChipConnection>();
                if (!readerPlugged)
                    c->readers.clear();
                reader = c.get();
                return c;
            },
            [](std::string_view) { return std::string("A1B2C3"); });
        // start() makes the first connection, so reader is set before any test body runs.
        chip->start();
    }

    // A card of the terminal's project with 600 on the chip after subtracting 100.
    static ChipImage card(std::string_view number = "001234", std::string_view project = "220100")
    {
        // In hex, after 0x258 = 600, before 0x2BC = 700 and amount 0x64 = 100, so 700 − 100 = 600
        // is consistent. The expiry bytes stay FF, so the card counts as new.
        return ChipImage().block("EE", number, "000258", "0002BC", project, "0064");
    }
    // Only write commands are kept. Reads (FFB0) and code presentations (FF20) are filtered out.
    std::vector<std::string> writes() const
    {
        std::vector<std::string> w;
        for (const std::string &c : reader->sent)
            if (c.starts_with("FFD6"))
                w.push_back(c);
        return w;
    }
    ChipMemory chipNow() const
    {
        // Bytes 0–60 with the success status 9000 appended: the same shape as a read response, so
        // parseChipMemory accepts it.
        ChipBytes bytes(reader->lastCard().memory().begin(), reader->lastCard().memory().begin() + 61);
        return *parseChipMemory(hexFromBytes(bytes) + "9000");
    }
};

TEST_F(ChipReaderTest, StartWatchesTheReaderAndReadsAnInsertedCard)
{
    EXPECT_EQ(reader->chosen, 0);
    EXPECT_TRUE(reader->watching);
    // The insertion is handled at once: the reader reads the memory, calls slideBack and looks the
    // card up.
    reader->insert(card().bytes());
    EXPECT_TRUE(chip->chipPresent());
    EXPECT_EQ(host.slideBacks, 1);
    EXPECT_EQ(host.lookups, (std::vector<Lookup>{{"220100", "001234"}}));
    EXPECT_EQ(chip->chipBalance(), 600);
    EXPECT_TRUE(writes().empty());

    // A second insertion event while the card is handled does nothing.
    reader->insert(card().bytes());
    EXPECT_EQ(host.lookups.size(), 1u);

    reader->remove();
    EXPECT_FALSE(chip->chipPresent());
    EXPECT_EQ(host.takenOut, 1);
}

TEST_F(ChipReaderTest, InconsistentBlockLeavesTheCardNumberUnknown)
{
    // Here after is 0x1F4 = 500 and before is 0x258 = 600, but the amount is 0x63 = 99, so 600 −
    // 99 ≠ 500. The number is looked up as 000000.
    reader->insert(ChipImage().block("EE", "001234", "0001F4", "000258", "220100", "0063").bytes());
    EXPECT_EQ(host.lookups, (std::vector<Lookup>{{"220100", "000000"}}));
}

TEST_F(ChipReaderTest, NoReaderOfTheMake)
{
    FakeHost other;
    other.settings.cardreadertype = 2;
    // This is a separate reader whose only reader name does not match cardreadertype 2. It has no
    // code resolver.
    ChipCardReader r(
        other,
        [] {
            auto c = std::make_unique<FakeChipConnection>();
            c->readers = {QStringLiteral("Some other reader 00 00")};
            return c;
        },
        {});
    r.start();
    EXPECT_TRUE(other.readerButtonHidden);
    EXPECT_TRUE(other.statusRed);
    EXPECT_EQ(other.status, QStringLiteral("Paslezer is niet aangesloten of Omnikey drivers zijn niet goed ge\u00efnstalleerd"));
}

struct ProjectCase {
    const char *terminalProject;
    ChipImage image;
    std::optional<Lookup> lookup;
    const char16_t *status;
};

TEST_F(ChipReaderTest, ProjectExceptions)
{
    // Each case sets the terminal's project, inserts the image and expects either one lookup, with
    // the number padded to six digits, or one status text. In the first case, 0x01E23A = 123450
    // and 123450 / 10 gives 012345.
    const ProjectCase cases[] = {
        // Another project's card on the foreign-number project: bytes 37-39 / 10.
        {"900405", card("000001", "220100").at(37, "01E23A"), Lookup{"900405", "012345"}, nullptr},
        {"900405", ChipImage().at(50, "220100"), std::nullopt, u"Ongeldige pas"},       // FF FF FF
        {"900405", card("000001", "220100").at(37, "000009"), std::nullopt, u"Ongeldige pas"}, // 9 / 10 = 0
        {"900405", card("000077", "900405"), Lookup{"900405", "000077"}, nullptr},
        {"900406", card("100000", "900406"), std::nullopt,
         u"Chipkaart is niet geldig op deze computer. Scan barcode..."},
        {"900406", card("100001", "900406"), Lookup{"900406", "100001"}, nullptr},
        {"880428", card("100500", "880428"), Lookup{"880428", "010500"}, nullptr},
        {"880428", card("101001", "880428"), Lookup{"880428", "101001"}, nullptr},
        // Older cards: number in bytes 33-35 while no block marker is written.
        {"080202", ChipImage().at(33, "000FA0").at(40, "000003E8"), Lookup{"080202", "004000"}, nullptr},
        {"080202", card("001234", "080202").at(33, "000FA0"), Lookup{"080202", "001234"}, nullptr},
    };
    for (const ProjectCase &c : cases) {
        host.lookups.clear();
        host.status.clear();
        host.settings.projectCode = c.terminalProject;
        // The fixture's reader persists, so lookups and status are cleared above and the card is
        // removed below, making every case a fresh insertion.
        reader->insert(c.image.bytes());
        const std::vector<Lookup> expected = c.lookup ? std::vector<Lookup>{*c.lookup} : std::vector<Lookup>{};
        EXPECT_EQ(host.lookups, expected) << c.terminalProject;
        EXPECT_EQ(host.status, c.status ? QString::fromUtf16(c.status) : QString()) << c.terminalProject;
        reader->remove();
    }
}

TEST_F(ChipReaderTest, NewCardIsActivatedForAYear)
{
    // A non-zero fee makes membership expiry matter.
    host.settings.membershipFee = 250;
    reader->insert(card().bytes()); // expiry never written
    // Activated for a year from kToday, without charging a fee.
    EXPECT_EQ(chipNow().expiry, year{2026} / June / 15);
    EXPECT_EQ(host.informations,
              std::vector<QString>{QStringLiteral("Pas 001234 is nu geactiveerd. U kunt de klant direct Brightsave laten sparen.")});
    EXPECT_TRUE(host.fees.empty());
    EXPECT_EQ(host.lookups, (std::vector<Lookup>{{"220100", "001234"}}));
}

TEST_F(ChipReaderTest, ValidMembershipOnlyShowsItsDate)
{
    host.settings.membershipFee = 250;
    // The expiry is still ahead of kToday, so nothing is written and the status only shows the
    // date.
    reader->insert(card().expiry("1F0C19").bytes()); // 31-12-2025
    EXPECT_EQ(host.status, QStringLiteral("Pas 001234 is geldig t/m 31-12-2025"));
    EXPECT_FALSE(host.statusRed);
    EXPECT_FALSE(chip->membershipExpired());
    EXPECT_TRUE(writes().empty());
    EXPECT_EQ(host.lookups.size(), 1u);
}

TEST_F(ChipReaderTest, RenewalWritesTheChipAndBooksTheFeeOnce)
{
    host.settings.membershipFee = 250;
    // The fee is taken from the chip first: 600 − 250 = 350, with the before value at 600 and the
    // amount at 250. The new date is then a year from kToday.
    reader->insert(card().expiry("1D0219").bytes()); // 29-02-2025: 1 March 2025, expired
    EXPECT_TRUE(chip->membershipExpired());
    const ChipMemory now = chipNow();
    EXPECT_EQ(now.expiry, year{2026} / June / 15); // a year from today
    EXPECT_EQ(now.balance(), 350);
    EXPECT_EQ(now.balanceBefore, 600);
    EXPECT_EQ(now.amount, 250);
    EXPECT_TRUE(now.consistent);
    ASSERT_EQ(host.fees.size(), 1u);
    EXPECT_EQ(host.fees[0].cardNumber, 1234);
    EXPECT_EQ(host.fees[0].chipBalance, 600);
    EXPECT_EQ(host.fees[0].fee, 250);
    EXPECT_EQ(host.header, QStringLiteral("Saldo: 350 Brightsave"));
    EXPECT_EQ(chip->chipBalance(), 350); // the booking that follows starts from the balance less the fee
    // The fee goes onto the chip before the new date.
    const std::vector<std::string> w = writes();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_TRUE(w[0].starts_with("FFD60027"));
    EXPECT_TRUE(w[1].starts_with("FFD6003A"));
    EXPECT_EQ(host.status, QStringLiteral("Pas 001234 is verlengd t/m 15-06-2026"));
    EXPECT_EQ(host.informations, std::vector<QString>{QStringLiteral("Uw Brightsave contributie is verlengd tot 15-06-2026")});
    EXPECT_EQ(host.lookups.size(), 1u);
}

// Renewed for a year from today, however long ago it lapsed: the next insertion charges nothing.
TEST_F(ChipReaderTest, CardExpiredTwoYearsIsRenewedOnceFromToday)
{
    host.settings.membershipFee = 250;
    reader->insert(card().expiry("0F0617").bytes()); // 15-06-2023
    EXPECT_EQ(chipNow().expiry, year{2026} / June / 15);
    EXPECT_EQ(host.fees.size(), 1u);
    // The renewed memory is inserted again as a new card. Its expiry is now in the future, so no
    // second fee is booked.
    const ChipBytes renewed = reader->lastCard().memory();
    reader->remove();
    reader->insert(renewed);
    EXPECT_EQ(host.fees.size(), 1u);
    EXPECT_EQ(chipNow().balance(), 350);
    EXPECT_FALSE(chip->membershipExpired());
}

// A membership terminal never presents its code to another project's card (each wrong code costs
// one of three tries) nor charges it a fee: the lookup refuses the card.
TEST_F(ChipReaderTest, OtherProjectsCardIsNeitherTriedNorCharged)
{
    host.settings.membershipFee = 250;
    // Both cards carry the wrong code, so any presentation would lower triesLeft. Staying at 3
    // shows that neither card was tried.
    for (const char *expiry : {"FFFFFF", "010119"}) { // new, expired
        reader->insert(card("001234", "330100").expiry(expiry).bytes(), {0x11, 0x22, 0x33});
        EXPECT_EQ(reader->lastCard().triesLeft(), 3) << expiry;
        EXPECT_TRUE(writes().empty()) << expiry;
        EXPECT_TRUE(host.fees.empty()) << expiry;
        EXPECT_EQ(host.lookups.back(), (Lookup{"330100", "001234"})) << expiry;
        reader->remove();
    }
}

TEST_F(ChipReaderTest, ExpiredWithTooLittleOnTheChipIsNotRenewed)
{
    // The fee of 601 is more than the 600 on the chip.
    host.settings.membershipFee = 601;
    reader->insert(card().expiry("010119").bytes());
    EXPECT_TRUE(chip->membershipExpired());
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(host.fees.empty());
}

TEST_F(ChipReaderTest, RefusedFeeSetsTheChipBack)
{
    host.settings.membershipFee = 250;
    host.feeResult = FeeBooking::NotBooked;
    const ChipImage before = card().expiry("010119");
    // The booking is refused, so the chip must be rewritten to exactly its bytes from before.
    reader->insert(before.bytes());
    EXPECT_EQ(reader->lastCard().memory(), before.bytes());
    EXPECT_EQ(host.status, QStringLiteral("Contributie niet geboekt. De pas is teruggezet."));
    EXPECT_TRUE(host.lookups.empty());

    // Pulled out while the fee was on its way: the status says card and server differ.
    reader->remove();
    // The hook pulls the card in the middle of the booking, so the chip cannot be set back.
    // chipMayDiffer receives the unpadded number 1234.
    host.duringFee = [this] {
        reader->pulled = std::move(reader->card);
        reader->connected = false;
    };
    reader->insert(before.bytes());
    EXPECT_EQ(host.status, QStringLiteral("Contributie niet geboekt. De pas kon niet worden teruggezet: pas en server "
                                          "verschillen. Controleer het saldo."));
    EXPECT_TRUE(host.statusRed);
    EXPECT_EQ(host.chipDiffers, (std::vector<Lookup>{{"220100", "1234"}})); // on record until checked
}

TEST_F(ChipReaderTest, WrongCodeCostsOneTryAndShowsTheText)
{
    host.settings.membershipFee = 250;
    // Language 4 selects the German text checked below.
    host.settings.language = 4;
    // The rejected code uses one try, leaving 2 of 3.
    reader->insert(card().bytes(), {0x11, 0x22, 0x33}); // a card of another code
    EXPECT_EQ(host.status, QStringLiteral("Karte ung\u00fcltig oder nicht lesbar"));
    EXPECT_TRUE(host.statusRed);
    EXPECT_EQ(reader->lastCard().triesLeft(), 2);
    EXPECT_TRUE(writes().empty());
    EXPECT_TRUE(host.lookups.empty());
}

// Wherever the renewal is interrupted, the chip is the old card again, or it is on record as one
// that may differ from the service; never renewed without its fee.
TEST_F(ChipReaderTest, CardPulledAtEachStep)
{
    host.settings.membershipFee = 250;
    const ChipImage before = card().expiry("010119");
    // pullOn is the command prefix on which the fake pulls the card. In every case no fee is
    // booked and no lookup is made. Only the two write steps record the card as one that may
    // differ.
    const struct {
        const char *pullOn;
        const char16_t *status; // nothing: ends silently
        bool mayDiffer;
    } cases[] = {
        {"FFB0", nullptr, false},                            // while reading
        {"FF20", u"Pas ongeldig of niet leesbaar", false},     // while presenting the code
        {"FFD60027", u"Fout bij schrijven data De pas kon niet worden teruggezet: pas en server verschillen. "
                     u"Controleer het saldo.", true},          // while writing the block
        {"FFD6003A", u"Fout bij schrijven data De pas kon niet worden teruggezet: pas en server verschillen. "
                     u"Controleer het saldo.", true},          // while writing the date, the fee on the chip
    };
    for (const auto &c : cases) {
        host.status.clear();
        host.lookups.clear();
        host.fees.clear();
        host.chipDiffers.clear();
        // The fixture's reader persists, so each case clears the host's records before inserting
        // again.
        reader->pullOn = c.pullOn;
        reader->insert(before.bytes());
        EXPECT_EQ(host.status, c.status ? QString::fromUtf16(c.status) : QString()) << c.pullOn;
        EXPECT_TRUE(host.lookups.empty()) << c.pullOn;
        EXPECT_TRUE(host.fees.empty()) << c.pullOn;
        EXPECT_EQ(host.chipDiffers.size(), c.mayDiffer ? 1u : 0u) << c.pullOn;
        reader->remove();
        EXPECT_FALSE(chip->chipPresent());
    }

    // A write refused while the card stays in: the chip is the old card again.
    reader->pullOn.clear();
    // refuseOn makes the fake refuse the command with that prefix while the card stays in, so the
    // old bytes can be written back.
    for (const char *refused : {"FFD6002713" /* the renewal's block */, "FFD6003A"}) {
        host.chipDiffers.clear();
        reader->refuseOn = refused;
        reader->insert(before.bytes());
        EXPECT_EQ(reader->lastCard().memory(), before.bytes()) << refused;
        EXPECT_EQ(host.status, QStringLiteral("Fout bij schrijven data")) << refused;
        EXPECT_TRUE(host.fees.empty()) << refused;
        EXPECT_TRUE(host.chipDiffers.empty()) << refused;
        reader->remove();
    }
}

// Emitting cardInvalid directly skips the read. The language selects the text.
TEST_F(ChipReaderTest, InvalidCardTexts)
{
    const struct {
        const char *project;
        int language;
        int organisation;
        const char16_t *status;
    } cases[] = {
        {"220100", 0, 0, u"Chipkaart ongeldig of verkeerd om ingevoerd"},
        {"220100", 3, 0, u"Chip card invalid or inserted the wrong way"},
        {"220100", 6, 0, u"Chip della carta non valido o inserito in modo sbagliato"},
        {"060130", 0, 23, u"Chipkaart ongeldig of verkeerd om ingevoerd"},
    };
    for (const auto &c : cases) {
        host.settings.projectCode = c.project;
        host.settings.language = c.language;
        host.settings.organisationId = c.organisation;
        // Project 060130 with organisation 23 gets the plain invalid-card text. With organisation
        // 24 in the next test, the user is asked for a number instead.
        Q_EMIT reader->cardInvalid();
        EXPECT_EQ(host.status, QString::fromUtf16(c.status)) << c.language;
        EXPECT_TRUE(host.statusRed);
    }
    EXPECT_TRUE(host.lookups.empty());
}

TEST_F(ChipReaderTest, UnreadableChipConvertedByHand)
{
    host.settings.projectCode = "060130";
    host.settings.organisationId = 24;
    // The number typed in is 4321, looked up as 004321. The chip then counts as present.
    host.number = 4321;
    Q_EMIT reader->cardInvalid();
    EXPECT_EQ(host.askedLabel, QStringLiteral("Pasnummer chipkaart"));
    EXPECT_EQ(host.lookups, (std::vector<Lookup>{{"060130", "004321"}}));
    EXPECT_TRUE(chip->chipPresent());

    host.lookups.clear();
    reader->remove();
    // The user answers no to the question, so no number is asked for and nothing is looked up.
    host.answerYes = false;
    Q_EMIT reader->cardInvalid();
    EXPECT_TRUE(host.lookups.empty());
}

// Unplugged, its service restarted: whatever PC/SC says, the reader is looked for until it is
// back, the status line says so, and the first card after it is read.
TEST_F(ChipReaderTest, LostReaderIsLookedForUntilItIsBack)
{
    // The reconnect timer is found by its object name.
    auto *timer = chip->findChild<QTimer *>(QStringLiteral("TimerPCSC"));
    ASSERT_TRUE(timer);
    // fire() requires the timer to be armed, stops it and calls its timeout slot directly, so the
    // test never waits in real time.
    const auto fire = [timer] {
        ASSERT_TRUE(timer->isActive());
        timer->stop();
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    };
    for (long code : {kNoReadersAvailable, kUnknownReader, kReaderUnavailable, kNoService}) {
        reader->insert(card().bytes());
        ASSERT_TRUE(chip->chipPresent());
        // Set before the error, so reconnect attempts get reader-less connections until it is set
        // back.
        readerPlugged = false;
        Q_EMIT reader->error(code);
        EXPECT_EQ(chip->connection(), nullptr) << code;
        EXPECT_FALSE(chip->chipPresent()) << code;
        EXPECT_EQ(host.status, QStringLiteral("Verbinding met paslezer verbroken. Opnieuw verbinden...")) << code;
        EXPECT_TRUE(host.statusRed);
        // The first two attempts find no reader and re-arm the timer. The third finds one, stops
        // the timer and starts watching again.
        fire(); // still gone: looked for again
        fire();
        readerPlugged = true;
        fire();
        EXPECT_FALSE(timer->isActive()) << code;
        EXPECT_TRUE(reader->watching) << code;
        EXPECT_EQ(host.status, QStringLiteral("Paslezer weer verbonden")) << code;
        host.lookups.clear();
        reader->insert(card().bytes());
        EXPECT_EQ(host.lookups.size(), 1u) << code;
    }
}

TEST_F(ChipReaderTest, BookSeesTheReaderWhetherOrNotACardIsIn)
{
    // A booking reader on top of the chip reader's connection.
    ChipBookingReader book(chip.get());
    // A reader is chosen but there is no card, so connect succeeds while the read fails.
    EXPECT_TRUE(book.connect()); // no card: the chip steps fail at the card
    EXPECT_FALSE(book.transmit(kReadMemory));
    reader->insert(card().bytes());
    EXPECT_TRUE(book.connect());
    // The resolver's code, A1B2C3, is accepted by the inserted card.
    EXPECT_EQ(book.transmit(presentCodeCommand("A1B2C3")), "9000");

    // With no reader chosen, or once the chip reader has released its connection, connect fails.
    reader->chosen = -1;
    EXPECT_FALSE(book.connect()); // no reader chosen: no chip steps
    chip->release();
    EXPECT_FALSE(book.connect());
}

TEST_F(ChipReaderTest, TraceMasksTheSecurityCode)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath(QStringLiteral("debug.txt")).toStdString();
    protocol::configureTrace(file, true);
    host.settings.membershipFee = 250;
    reader->insert(card().bytes());
    // Tracing is switched off before the file is read back.
    protocol::configureTrace({}, false);
    std::stringstream trace;
    trace << std::ifstream(file).rdbuf();
    // The six code digits after the present-code header are masked, and the code appears nowhere
    // in the file.
    EXPECT_NE(trace.str().find("Execute PCSC: FF20000003******"), std::string::npos);
    EXPECT_EQ(trace.str().find("A1B2C3"), std::string::npos);
}

} // namespace
} // namespace devices

int main(int argc, char **argv)
{
    // ChipCardReader's QObjects and QTimer need an application object.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
