#pragma once

#include "MessageWire.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

#include <sys/types.h>

class QLocalServer;
class QLocalSocket;

namespace messenger {

// The camera reader listens under this name; the terminal finds it by it.
inline constexpr char16_t kReaderName[] = u"Scanner";

// Short single-byte texts between the terminal and the camera reader over local sockets in the
// user's private runtime folder. One side listens under its name; the other connects to that name
// and sends. Every connection is both ways: a receiver answers its last sender on the connection
// that sender's message came by (the reply-to-sender rule).
//
// Only peers of this user are heard, and, with a peer filter set, only the process it accepts
// (the terminal accepts the reader it started): the kernel's record of the peer's process id on
// the socket is checked on every connection, listening or connecting. A refused peer, a malformed
// or oversized message is dropped and traced; the connection it came by is closed.
class TDTMessager : public QObject
{
    Q_OBJECT

public:
    using Sender = quint64; // a connection; 0 is none
    using PeerFilter = std::function<bool(pid_t pid)>;
    using Trace = std::function<void(const QString &line)>;

    explicit TDTMessager(QObject *parent = nullptr);
    ~TDTMessager() override;

    // A disabled messager reads and drops what arrives.
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

    void setPeerFilter(PeerFilter filter) { m_peerFilter = std::move(filter); }
    void setTrace(Trace trace) { m_trace = std::move(trace); }

    // Listens under `name` in the private folder; false (traced) without a private folder or when
    // a live peer already listens there.
    bool listen(const QString &name);
    // True when a peer that passes the checks listens under `name` (a connection is kept for sends).
    bool isPresent(const QString &name);
    // Sends `text` (Windows-1252 on the wire) to the peer listening under `name`; false, without
    // error, when there is none.
    bool SendText(const QString &name, const QString &text);
    // Answers the sender of the last message received; false when none is known or it is gone.
    bool reply(const QString &text);
    Sender lastSender() const { return m_lastSender; }
    // Closes every connection (a peer that ends is forgotten with it).
    void disconnectAll();

signals:
    // Each message received while enabled; the tag is always 0.
    void OnRecString(messenger::TDTMessager::Sender sender, int tag, const QString &text);

private:
    struct Connection;

    // The open connection to the peer listening under `name`, made when there is none yet.
    Connection *connectionTo(const QString &name);
    Connection *adopt(QLocalSocket *socket, const QString &targetName);
    bool accepted(QLocalSocket *socket);
    void readFrom(Sender id);
    void drop(Sender id, const QString &why);
    void forget(Sender id);
    bool write(Connection &connection, const QString &text);
    void trace(const QString &line) const;

    bool m_enabled = true;
    PeerFilter m_peerFilter;
    Trace m_trace;
    QLocalServer *m_server = nullptr;
    std::map<Sender, std::unique_ptr<Connection>> m_connections;
    Sender m_nextId = 1;
    Sender m_lastSender = 0;
};

} // namespace messenger
