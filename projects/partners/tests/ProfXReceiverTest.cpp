// The till's receiver with real datagrams on loopback: good, malformed, from another sender and
// a burst.
#include <IniFile.h>
#include <TProfXReceiver.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace projects::partners;

namespace {

// One QCoreApplication is built on first use and lives until exit. Its argc and argv are static
// because Qt needs them to stay valid for the application's whole life.
QCoreApplication &application()
{
    static int argc = 1;
    static char name[] = "profx_tests";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    return app;
}

// Runs the event loop until `done` or nothing has arrived for a while.
template <typename Done>
void processUntil(Done done)
{
    // The limit counts from the call, not from the last arrival: the timer is never restarted.
    // Each processEvents call waits at most 20 ms.
    QElapsedTimer quiet;
    quiet.start();
    while (!done() && quiet.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class ProfXReceiverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        application();
        start({});
    }

    void start(ProfXEndpoint endpoint, ProfXLimits limits = {})
    {
        // Port 0 lets the system pick a free port, read back through localPort(). Tests then never
        // clash with the deployment port.
        endpoint.port = 0;
        // A second start replaces the receiver built in SetUp. The old one is destroyed, and its
        // signal connections go with it.
        m_receiver = std::make_unique<TProfXReceiver>(endpoint, nullptr, limits);
        ASSERT_TRUE(m_receiver->start()) << m_receiver->error().toStdString();
        QObject::connect(m_receiver.get(), &TProfXReceiver::amountReceived,
                         [this](const PendingAmount &a) { m_amounts.push_back(a); });
        QObject::connect(m_receiver.get(), &TProfXReceiver::wakeUpReceived, [this] { ++m_wakeUps; });
        QObject::connect(m_receiver.get(), &TProfXReceiver::pendingExpired,
                         [this](const PendingAmount &a) { m_expired.push_back(a); });
    }

    void send(const std::string &bytes, const QHostAddress &from = QHostAddress(QHostAddress::LocalHost))
    {
        // A fresh socket is bound to `from` for each datagram, so the receiver sees that address
        // as the sender.
        QUdpSocket till;
        ASSERT_TRUE(till.bind(from, 0));
        till.writeDatagram(bytes.data(), qint64(bytes.size()), QHostAddress(QHostAddress::LocalHost),
                           m_receiver->localPort());
    }

    void settle()
    {
        // The predicate never holds, so this always runs the full two seconds. It serves tests
        // that cannot tell when the last datagram arrived.
        processUntil([] { return false; });
    }

    std::unique_ptr<TProfXReceiver> m_receiver;
    std::vector<PendingAmount> m_amounts;
    std::vector<PendingAmount> m_expired;
    int m_wakeUps = 0;
};

} // namespace

TEST_F(ProfXReceiverTest, GoodPacketsBecomeThePendingAmount)
{
    send(makeProfXPacket(ProfXType::Add, 12345));
    processUntil([this] { return !m_amounts.empty(); });
    ASSERT_EQ(m_amounts.size(), 1u);
    EXPECT_EQ(m_amounts[0].amount, 12345);
    EXPECT_TRUE(m_amounts[0].add);

    // The next packet replaces it.
    send(makeProfXPacket(ProfXType::Subtract, 700));
    processUntil([this] { return m_amounts.size() == 2; });
    ASSERT_TRUE(m_receiver->hasPending());
    EXPECT_EQ(m_receiver->pending()->amount, 700);
    EXPECT_FALSE(m_receiver->pending()->add);

    // A wake-up: the till starts over, the amount waits for no one.
    send(makeProfXPacket(ProfXType::WakeUp, 0));
    processUntil([this] { return m_wakeUps == 1; });
    EXPECT_EQ(m_wakeUps, 1);
    EXPECT_FALSE(m_receiver->hasPending());
}

TEST_F(ProfXReceiverTest, AnAmountAboveTheMaximumIsNeverPending)
{
    // The maximum is 50000 here. The pending 12345 survives the refused 99999999, and 50000 itself
    // is accepted, so the limit is inclusive.
    start({}, ProfXLimits{50000, 120});
    send(makeProfXPacket(ProfXType::Add, 12345));
    processUntil([this] { return !m_amounts.empty(); });
    // One local datagram of 999.999,99: refused, and the amount that waited goes on waiting.
    send(makeProfXPacket(ProfXType::Add, 99999999));
    processUntil([this] { return m_receiver->refused() == 1; });
    EXPECT_EQ(m_receiver->refused(), 1);
    EXPECT_EQ(m_amounts.size(), 1u);
    ASSERT_TRUE(m_receiver->hasPending());
    EXPECT_EQ(m_receiver->pending()->amount, 12345);
    // The maximum itself is taken.
    send(makeProfXPacket(ProfXType::Subtract, 50000));
    processUntil([this] { return m_amounts.size() == 2; });
    EXPECT_EQ(m_receiver->pending()->amount, 50000);
}

TEST_F(ProfXReceiverTest, APendingAmountExpiresWithoutItsCard)
{
    start({}, ProfXLimits{100000, 90});
    // The timer is found by its object name. It stays stopped until an amount arrives, then runs
    // for the wait limit in milliseconds: 90 seconds give 90000.
    auto *timer = m_receiver->findChild<QTimer *>(QStringLiteral("tmrPendingAmount"));
    ASSERT_TRUE(timer);
    EXPECT_FALSE(timer->isActive());
    send(makeProfXPacket(ProfXType::Add, 2500));
    processUntil([this] { return !m_amounts.empty(); });
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 90000);
    // Booked (or cancelled) in time: the clock stops.
    m_receiver->clearPending();
    EXPECT_FALSE(timer->isActive());

    send(makeProfXPacket(ProfXType::Add, 2600));
    processUntil([this] { return m_amounts.size() == 2; });
    // The timer is stopped and its timeout signal emitted by hand. The pending 2600 then expires
    // at once instead of after 90 seconds.
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    EXPECT_FALSE(m_receiver->hasPending());
    ASSERT_EQ(m_expired.size(), 1u);
    EXPECT_EQ(m_expired[0].amount, 2600);
}

TEST_F(ProfXReceiverTest, MalformedDatagramsAreDropped)
{
    // Four datagrams each break a different rule: a bit flipped in unused byte 12 breaks the
    // checksum, 17 and 2000 bytes break the length, and sixteen zero bytes break the packet's
    // other rules.
    std::string flipped = makeProfXPacket(ProfXType::Add, 12345);
    flipped[12] = char(flipped[12] ^ 0x01);
    send(flipped);
    send(makeProfXPacket(ProfXType::Add, 12345) + '\x03');
    send(std::string(16, '\0'));
    send(std::string(2000, '\x02'));
    // dropped() counts datagrams, so it reaches 4 however the reads are split into batches.
    processUntil([this] { return m_receiver->dropped() == 4; });
    EXPECT_EQ(m_receiver->dropped(), 4);
    EXPECT_EQ(m_receiver->accepted(), 0);
    EXPECT_TRUE(m_amounts.empty());
    EXPECT_FALSE(m_receiver->hasPending());
}

TEST_F(ProfXReceiverTest, OnlyTheTillIsHeard)
{
    ProfXEndpoint endpoint;
    endpoint.till = QHostAddress(QStringLiteral("127.0.0.2"));
    start(endpoint);
    send(makeProfXPacket(ProfXType::Add, 500)); // from 127.0.0.1
    processUntil([this] { return m_receiver->dropped() == 1; });
    EXPECT_EQ(m_receiver->dropped(), 1);
    EXPECT_TRUE(m_amounts.empty());

    send(makeProfXPacket(ProfXType::Add, 600), QHostAddress(QStringLiteral("127.0.0.2")));
    processUntil([this] { return !m_amounts.empty(); });
    ASSERT_EQ(m_amounts.size(), 1u);
    EXPECT_EQ(m_amounts[0].amount, 600);
}

TEST_F(ProfXReceiverTest, BurstLeavesOnePendingAmountAndFewSignals)
{
    QUdpSocket till;
    ASSERT_TRUE(till.bind(QHostAddress(QHostAddress::LocalHost), 0));
    // All 10000 datagrams go out without the event loop running in between, so many are already
    // queued when the receiver first reads.
    for (int i = 1; i <= 10000; ++i) {
        const std::string p = makeProfXPacket(ProfXType::Add, i);
        till.writeDatagram(p.data(), qint64(p.size()), QHostAddress(QHostAddress::LocalHost), m_receiver->localPort());
    }
    settle();
    // The kernel may drop part of the burst; what arrives is read in batches, one signal each.
    EXPECT_GT(m_receiver->accepted(), 0);
    EXPECT_FALSE(m_amounts.empty());
    // Each batch reads up to kBatch datagrams and signals at most once. Signals are therefore at
    // most accepted / 256 + 1: with 1000 accepted, that is 3 + 1 = 4.
    EXPECT_LE(qint64(m_amounts.size()), m_receiver->accepted() / TProfXReceiver::kBatch + 1);
    ASSERT_TRUE(m_receiver->hasPending());
    // Within a batch the last valid packet wins, so the pending amount equals the last amount
    // signalled.
    EXPECT_EQ(m_receiver->pending()->amount, m_amounts.back().amount);
}

TEST(ProfXLimits, FromTheDeploymentFile)
{
    // Without a [ProfX] section the defaults hold: a maximum of 100000 and a wait of 120 seconds.
    const auto defaults = profXLimitsOf(protocol::IniFile::parse("[Service]\nHost=x\n"));
    ASSERT_TRUE(std::holds_alternative<ProfXLimits>(defaults));
    EXPECT_EQ(std::get<ProfXLimits>(defaults).maxAmount, 100000);
    EXPECT_EQ(std::get<ProfXLimits>(defaults).waitSeconds, 120);
    const auto named = profXLimitsOf(protocol::IniFile::parse("[ProfX]\nMaxAmount=25000\nWaitSeconds=30\n"));
    ASSERT_TRUE(std::holds_alternative<ProfXLimits>(named));
    EXPECT_EQ(std::get<ProfXLimits>(named).maxAmount, 25000);
    EXPECT_EQ(std::get<ProfXLimits>(named).waitSeconds, 30);
    // A zero maximum or a wait that is not a number is refused, and the message names the section.
    for (const char *wrong : {"[ProfX]\nMaxAmount=0\n", "[ProfX]\nWaitSeconds=soon\n"}) {
        const auto refused = profXLimitsOf(protocol::IniFile::parse(wrong));
        ASSERT_TRUE(std::holds_alternative<QString>(refused)) << wrong;
        EXPECT_TRUE(std::get<QString>(refused).contains(QStringLiteral("[ProfX]"))) << wrong;
    }
}

TEST(ProfXEndpoint, FromTheDeploymentFile)
{
    const auto defaults = profXEndpointOf(protocol::IniFile::parse("[Service]\nHost=x\n"));
    ASSERT_TRUE(std::holds_alternative<ProfXEndpoint>(defaults));
    EXPECT_EQ(std::get<ProfXEndpoint>(defaults).bind, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(std::get<ProfXEndpoint>(defaults).till, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(std::get<ProfXEndpoint>(defaults).port, kProfXPort);

    const auto named = profXEndpointOf(protocol::IniFile::parse("[ProfX]\nBind=192.168.1.10\nTill=192.168.1.20\n"));
    ASSERT_TRUE(std::holds_alternative<ProfXEndpoint>(named));
    EXPECT_EQ(std::get<ProfXEndpoint>(named).till, QHostAddress(QStringLiteral("192.168.1.20")));

    // Only addresses are taken: a host name such as till.local is refused, and the message names
    // the key.
    const auto wrong = profXEndpointOf(protocol::IniFile::parse("[ProfX]\nTill=till.local\n"));
    ASSERT_TRUE(std::holds_alternative<QString>(wrong));
    EXPECT_TRUE(std::get<QString>(wrong).contains(QStringLiteral("[ProfX] Till")));
}
