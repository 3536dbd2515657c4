/*
 * Listens for the till's UDP datagrams and turns them into pending amounts and wake-ups.
 * profXEndpointOf and profXLimitsOf read [ProfX] from the deployment file; the receiver is built
 * with their results, and start() binds the socket. readDatagrams drains the socket in batches,
 * drops datagrams from other senders or with packet faults, and then acts on what the batch held.
 * An accepted amount waits in m_pending until the single-shot timer expires it or a wake-up clears
 * it, and each outcome is traced and signalled.
 */
#include "TProfXReceiver.h"

#include <IniFile.h>
#include <ReplyList.h>
#include <calls/ServiceCallWait.h>
#include <Trace.h>

#include <QNetworkDatagram>
#include <QTimer>
#include <QUdpSocket>

#include <array>
#include <chrono>
#include <utility>

namespace projects::partners {
namespace {

constexpr char kSection[] = "ProfX";

bool sameAddress(const QHostAddress &a, const QHostAddress &b)
{
    // TolerantConversion lets an IPv4 till address match the same sender when it is seen as an
    // IPv4-mapped IPv6 address.
    return a.isEqual(b, QHostAddress::TolerantConversion);
}

} // namespace

std::variant<ProfXEndpoint, QString> profXEndpointOf(const protocol::IniFile &deployment)
{
    ProfXEndpoint endpoint;
    const auto address = [&](const char *key, QHostAddress &into) -> std::optional<QString> {
        const auto text = deployment.value(kSection, key);
        // A missing or empty key keeps the endpoint's default; only text that is not an IP address
        // is an error.
        if (!text || text->empty())
            return std::nullopt;
        QHostAddress parsed;
        if (!parsed.setAddress(QString::fromStdString(*text)))
            return QStringLiteral("Settings/Deployment.ini: [ProfX] %1 must be an IP address").arg(QLatin1String(key));
        into = parsed;
        return std::nullopt;
    };
    // Keys are checked in the order Bind, Till, Port. The first error is returned, and the keys
    // after it are not read.
    if (auto error = address("Bind", endpoint.bind))
        return *error;
    if (auto error = address("Till", endpoint.till))
        return *error;
    if (const auto port = deployment.value(kSection, "Port"); port && !port->empty()) {
        const auto number = protocol::readInt(*port, {0, 65535});
        if (!number)
            return QStringLiteral("Settings/Deployment.ini: [ProfX] Port must be a number from 0 to 65535");
        endpoint.port = quint16(*number);
    }
    return endpoint;
}

std::variant<ProfXLimits, QString> profXLimitsOf(const protocol::IniFile &deployment)
{
    ProfXLimits limits;
    const auto number = [&](const char *key, int &into) -> std::optional<QString> {
        const auto text = deployment.value(kSection, key);
        if (!text || text->empty())
            return std::nullopt;
        // A limit must be between 1 and 99,999,999 when it is given; an absent key keeps
        // ProfXLimits' default.
        const auto value = protocol::readInt(*text, {1, 99'999'999});
        if (!value)
            return QStringLiteral("Settings/Deployment.ini: [ProfX] %1 must be a number from 1 to 99999999")
                .arg(QLatin1String(key));
        into = int(*value);
        return std::nullopt;
    };
    if (auto error = number("MaxAmount", limits.maxAmount))
        return *error;
    if (auto error = number("WaitSeconds", limits.waitSeconds))
        return *error;
    return limits;
}

TProfXReceiver::TProfXReceiver(ProfXEndpoint endpoint, QObject *parent, ProfXLimits limits)
    : QObject(parent),
      m_endpoint(std::move(endpoint)),
      m_limits(limits),
      m_socket(new QUdpSocket(this)),
      m_pendingTimer(new QTimer(this))
{
    m_pendingTimer->setObjectName(QStringLiteral("tmrPendingAmount"));
    m_pendingTimer->setSingleShot(true);
    // The interval is fixed here from the limits, and each accepted amount restarts this same
    // timer.
    m_pendingTimer->setInterval(std::chrono::seconds(m_limits.waitSeconds));
    connect(m_pendingTimer, &QTimer::timeout, this, &TProfXReceiver::expirePending);
    connect(m_socket, &QUdpSocket::readyRead, this, &TProfXReceiver::readDatagrams);
}

void TProfXReceiver::clearPending()
{
    m_pending.reset();
    m_pendingTimer->stop();
}

void TProfXReceiver::expirePending()
{
    if (!m_pending)
        return;
    // The pending amount is cleared before the signal, so a slot sees nothing pending and a later
    // expiry finds nothing to expire.
    const PendingAmount expired = *std::exchange(m_pending, std::nullopt);
    protocol::Trace("ProfX amount expired without a card: " + std::to_string(expired.amount));
    Q_EMIT pendingExpired(expired);
}

TProfXReceiver::~TProfXReceiver() = default;

bool TProfXReceiver::start()
{
    // With port 0 the system chooses the port, and localPort() reports it in the trace.
    if (!m_socket->bind(m_endpoint.bind, m_endpoint.port)) {
        m_error = QStringLiteral("UDP %1:%2: %3")
                      .arg(m_endpoint.bind.toString())
                      .arg(m_endpoint.port)
                      .arg(m_socket->errorString());
        protocol::Trace("ProfX receiver not started: " + m_error.toStdString());
        return false;
    }
    protocol::Trace("ProfX receiver listening on " + m_endpoint.bind.toString().toStdString() + ":"
                    + std::to_string(localPort()));
    return true;
}

quint16 TProfXReceiver::localPort() const
{
    return m_socket->localPort();
}

void TProfXReceiver::readDatagrams()
{
    // Cleared first, so that a later burst can schedule its own follow-up read.
    m_readScheduled = false;
    // A packet may reset the screen or book: never in the middle of a service call.
    if (framework::deferredUntilServiceCallEnds(this, [this] { readDatagrams(); }))
        return;

    // drops keeps one counter per PacketFault at indices 0 to 5, and index 6 counts datagrams from
    // any sender other than the till.
    constexpr std::size_t kOtherSender = 6;
    std::array<int, 7> drops{};
    bool wakeUp = false;
    std::optional<PendingAmount> amount;
    int read = 0;
    // At most kBatch datagrams are read per call, so a burst cannot hold up the event loop.
    while (read < kBatch && m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram(64);
        ++read;
        if (!sameAddress(datagram.senderAddress(), m_endpoint.till)) {
            ++drops[kOtherSender];
            continue;
        }
        // receiveDatagram cuts a longer datagram to 64 bytes, still not 16.
        const QByteArray data = datagram.data();
        const auto packet = readProfXPacket(std::string_view(data.constData(), std::size_t(data.size())));
        if (const auto *fault = std::get_if<PacketFault>(&packet)) {
            ++drops[std::size_t(*fault)];
            continue;
        }
        const ProfXPacket &p = std::get<ProfXPacket>(packet);
        ++m_accepted;
        if (p.type == ProfXType::WakeUp)
            wakeUp = true;
        else
            amount = PendingAmount{p.amount, p.type == ProfXType::Add};
    }
    for (std::size_t i = 0; i < drops.size(); ++i) {
        if (drops[i] == 0)
            continue;
        m_dropped += drops[i];
        const std::string reason =
            i == kOtherSender ? std::string("other sender") : std::string(packetFaultName(PacketFault(i)));
        protocol::Trace("ProfX: " + std::to_string(drops[i]) + " datagram(s) dropped: " + reason);
    }
    // m_readScheduled keeps a burst from queuing more than one follow-up read.
    if (m_socket->hasPendingDatagrams() && !m_readScheduled) {
        // The rest of a burst in the next turn: painting and input go on between batches.
        m_readScheduled = true;
        QTimer::singleShot(0, this, [this] { readDatagrams(); });
    }
    // An amount takes precedence over a wake-up in the same batch. A wake-up acts only when the
    // batch carried no amount.
    if (amount && amount->amount > m_limits.maxAmount) {
        // The amount replaces nothing: whatever waited before goes on waiting.
        ++m_refused;
        protocol::Trace("ProfX amount refused: " + std::to_string(amount->amount) + " is above the maximum "
                        + std::to_string(m_limits.maxAmount));
        Q_EMIT amountRefused(amount->amount);
    } else if (amount) {
        // A new amount replaces any pending one and restarts its wait.
        m_pending = amount;
        m_pendingTimer->start();
        protocol::Trace("ProfX amount received: " + std::to_string(amount->amount));
        Q_EMIT amountReceived(*amount);
    } else if (wakeUp) {
        // The till starts over: an amount still waiting belongs to no one any more.
        if (m_pending)
            protocol::Trace("ProfX amount dropped at a wake-up: " + std::to_string(m_pending->amount));
        clearPending();
        Q_EMIT wakeUpReceived();
    }
}

} // namespace projects::partners
