#pragma once

#include "ProfXPacket.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <optional>
#include <variant>

class QTimer;
class QUdpSocket;

namespace protocol {
class IniFile;
}

namespace projects::partners {

// Where the receiver listens and whom it hears: [ProfX] of Deployment.ini (Bind, Till, Port);
// loopback on port 7679 unless it names others.
struct ProfXEndpoint {
    QHostAddress bind = QHostAddress(QHostAddress::LocalHost);
    QHostAddress till = QHostAddress(QHostAddress::LocalHost);
    quint16 port = kProfXPort;
};
// The endpoint, or the message naming the key that is wrong.
std::variant<ProfXEndpoint, QString> profXEndpointOf(const protocol::IniFile &deployment);

// How much the till may send and how long it waits for its card: [ProfX] MaxAmount (in the
// till's unit, cents or points) and WaitSeconds of Deployment.ini. A datagram is easily sent by
// any local program, so an amount above the maximum is never booked.
struct ProfXLimits {
    int maxAmount = 100000;  // 1.000,00 in cents entry
    int waitSeconds = 120;   // a sale whose customer shows no card is not booked on the next one
};
// The limits, or the message naming the key that is wrong.
std::variant<ProfXLimits, QString> profXLimitsOf(const protocol::IniFile &deployment);

// An amount from the till waiting for its card.
struct PendingAmount {
    int amount = 0;
    bool add = true;
};

// TProfXReceiver: the till's amounts over UDP. Datagrams are read on the user-interface thread in
// batches, never while a service call waits; within a batch the last valid packet counts, so a
// burst leaves one pending amount and one signal. Dropped datagrams (other sender, length, a
// broken rule of the packet) are traced, counted per batch.
class TProfXReceiver : public QObject {
    Q_OBJECT

public:
    static constexpr int kBatch = 256;

    explicit TProfXReceiver(ProfXEndpoint endpoint, QObject *parent = nullptr, ProfXLimits limits = {});
    ~TProfXReceiver() override;

    // Binds; false with the reason in error().
    bool start();
    const QString &error() const { return m_error; }
    quint16 localPort() const;

    bool hasPending() const { return m_pending.has_value(); }
    const std::optional<PendingAmount> &pending() const { return m_pending; }
    // Drops the pending amount (booked, cancelled, expired).
    void clearPending();

    // Datagrams accepted and dropped since the start (for tests and the trace).
    long long accepted() const { return m_accepted; }
    long long dropped() const { return m_dropped; }
    // Amounts above the maximum, refused since the start.
    long long refused() const { return m_refused; }

Q_SIGNALS:
    void wakeUpReceived();
    void amountReceived(const projects::partners::PendingAmount &amount);
    // An amount above the maximum: traced, nothing pending.
    void amountRefused(int amount);
    // The pending amount waited longer than the limit for its card and is dropped.
    void pendingExpired(const projects::partners::PendingAmount &amount);

private:
    void readDatagrams();

    void expirePending();

    ProfXEndpoint m_endpoint;
    ProfXLimits m_limits;
    QUdpSocket *m_socket = nullptr;
    // "tmrPendingAmount": runs while an amount is pending.
    QTimer *m_pendingTimer = nullptr;
    QString m_error;
    std::optional<PendingAmount> m_pending;
    bool m_readScheduled = false;
    long long m_accepted = 0;
    long long m_dropped = 0;
    long long m_refused = 0;
};

} // namespace projects::partners
