#pragma once

#include "ProfXPacket.h"

#include <QHostAddress>
#include <QObject>
#include <QString>

#include <optional>
#include <variant>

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

    explicit TProfXReceiver(ProfXEndpoint endpoint, QObject *parent = nullptr);
    ~TProfXReceiver() override;

    // Binds; false with the reason in error().
    bool start();
    const QString &error() const { return m_error; }
    quint16 localPort() const;

    bool hasPending() const { return m_pending.has_value(); }
    const std::optional<PendingAmount> &pending() const { return m_pending; }
    // The pending amount, cleared.
    std::optional<PendingAmount> takePending() { return std::exchange(m_pending, std::nullopt); }
    void clearPending() { m_pending.reset(); }

    // Datagrams accepted and dropped since the start (for tests and the trace).
    long long accepted() const { return m_accepted; }
    long long dropped() const { return m_dropped; }

Q_SIGNALS:
    void wakeUpReceived();
    void amountReceived(const projects::partners::PendingAmount &amount);

private:
    void readDatagrams();

    ProfXEndpoint m_endpoint;
    QUdpSocket *m_socket = nullptr;
    QString m_error;
    std::optional<PendingAmount> m_pending;
    bool m_readScheduled = false;
    long long m_accepted = 0;
    long long m_dropped = 0;
};

} // namespace projects::partners
