/*
 * Carries length-prefixed single-byte messages over local sockets, both as a listener and as the
 * connecting side. Every socket, accepted or opened, must pass accepted() (same user, then the
 * optional peer filter). adopt() then gives it an id and an entry in m_connections. readFrom feeds
 * its bytes to that connection's MessageReader, emits each complete message and records the id in
 * m_lastSender for reply(). A refusal, a disconnect or disconnectAll ends in forget(), which
 * removes the entry, so the map lookups notice when a handler closed the connection during an
 * emission.
 */
#include "TDTMessager.h"

#include "PeerCredentials.h"

#include <CodePage.h>
#include <PrivateFolder.h>

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace messenger {

namespace {

// A local socket connects at once or not at all; the wait only bounds a peer that hangs.
constexpr int kConnectTimeoutMs = 200;

} // namespace

struct TDTMessager::Connection {
    QLocalSocket *socket = nullptr;
    QString targetName; // the peer's name for connections this side opened; empty for accepted ones
    MessageReader reader;
};

TDTMessager::TDTMessager(QObject *parent)
    : QObject(parent)
{
}

TDTMessager::~TDTMessager()
{
    // Cutting each socket's signals to this object first keeps sockets destroyed later as children
    // from calling lambdas that use m_connections.
    for (auto &[id, connection] : m_connections)
        connection->socket->disconnect(this);
}

bool TDTMessager::listen(const QString &name)
{
    const QString path = terminal::mainloop::userSocketPath(name);
    if (path.isEmpty()) {
        trace(QStringLiteral("messenger: no private folder to listen as %1").arg(name));
        return false;
    }
    // A probe that connects means a live listener holds the name; only otherwise is a leftover
    // socket file removed below.
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(kConnectTimeoutMs)) {
        trace(QStringLiteral("messenger: %1 is already in use").arg(name));
        return false;
    }
    delete m_server;
    m_server = new QLocalServer(this);
    // UserAccessOption limits the socket file to the owning user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(path);
    if (!m_server->listen(path)) {
        trace(QStringLiteral("messenger: cannot listen as %1: %2").arg(name, m_server->errorString()));
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // All pending connections are drained on each signal; a refused socket is deleted and
        // never adopted.
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            if (accepted(socket))
                adopt(socket, {});
            else
                socket->deleteLater();
        }
    });
    return true;
}

bool TDTMessager::isPresent(const QString &name)
{
    return connectionTo(name) != nullptr;
}

TDTMessager::Connection *TDTMessager::connectionTo(const QString &name)
{
    // An open connection this side made to `name` is reused; accepted connections have an empty
    // target name and never match.
    for (auto &[id, connection] : m_connections)
        if (connection->targetName == name && connection->socket->state() == QLocalSocket::ConnectedState)
            return connection.get();
    const QString path = terminal::mainloop::userSocketPath(name);
    if (path.isEmpty())
        return nullptr;
    auto *socket = new QLocalSocket(this);
    socket->connectToServer(path);
    // A socket that fails to connect or fails the checks is aborted and deleted, so isPresent and
    // SendText return false without an error.
    if (!socket->waitForConnected(kConnectTimeoutMs) || !accepted(socket)) {
        socket->abort();
        socket->deleteLater();
        return nullptr;
    }
    return adopt(socket, name);
}

bool TDTMessager::SendText(const QString &name, const QString &text)
{
    Connection *connection = connectionTo(name);
    return connection && write(*connection, text);
}

bool TDTMessager::reply(const QString &text)
{
    const auto found = m_connections.find(m_lastSender);
    if (found == m_connections.end() || found->second->socket->state() != QLocalSocket::ConnectedState)
        return false;
    return write(*found->second, text);
}

void TDTMessager::disconnectAll()
{
    while (!m_connections.empty())
        forget(m_connections.begin()->first);
}

bool TDTMessager::accepted(QLocalSocket *socket)
{
    const auto peer = peerCredentials(static_cast<int>(socket->socketDescriptor()));
    if (!peer) {
        trace(QStringLiteral("messenger: peer of a connection unknown, ignored"));
        return false;
    }
    if (peer->uid != geteuid()) {
        trace(QStringLiteral("messenger: connection of user %1 ignored").arg(peer->uid));
        return false;
    }
    if (m_peerFilter && !m_peerFilter(peer->pid)) {
        trace(QStringLiteral("messenger: connection of process %1 ignored").arg(peer->pid));
        return false;
    }
    return true;
}

TDTMessager::Connection *TDTMessager::adopt(QLocalSocket *socket, const QString &targetName)
{
    // Ids start at 1 and only grow, so 0 stays free to mean no sender.
    const Sender id = m_nextId++;
    auto connection = std::make_unique<Connection>();
    connection->socket = socket;
    connection->targetName = targetName;
    socket->setParent(this);
    connect(socket, &QLocalSocket::readyRead, this, [this, id] { readFrom(id); });
    connect(socket, &QLocalSocket::disconnected, this, [this, id] {
        const auto found = m_connections.find(id);
        if (found == m_connections.end())
            return;
        // Bytes still buffered are read before the stream is finished, so a last complete message
        // is still delivered. The second lookup covers a handler that forgot the connection
        // meanwhile.
        readFrom(id);
        const auto again = m_connections.find(id);
        if (again == m_connections.end())
            return;
        const std::string refusal = again->second->reader.finish();
        if (!refusal.empty())
            trace(QStringLiteral("messenger: message dropped: %1").arg(QString::fromStdString(refusal)));
        forget(id);
    });
    auto *raw = connection.get();
    m_connections.emplace(id, std::move(connection));
    // Bytes already buffered when readyRead was connected are read in a queued call, after the
    // caller holds the connection.
    if (socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, [this, id] { readFrom(id); }, Qt::QueuedConnection);
    return raw;
}

void TDTMessager::readFrom(Sender id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    const QByteArray bytes = found->second->socket->readAll();
    auto result = found->second->reader.feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    // A disabled messager still feeds the reader, so the stream stays in step; only the emission
    // is skipped.
    if (m_enabled) {
        for (const auto &message : result.messages) {
            if (!m_connections.contains(id))
                return; // a handler closed the connection
            m_lastSender = id;
            emit OnRecString(id, 0, terminal::fromWire(message));
        }
    }
    if (!result.refusal.empty())
        drop(id, QString::fromStdString(result.refusal));
}

void TDTMessager::drop(Sender id, const QString &why)
{
    trace(QStringLiteral("messenger: message dropped: %1").arg(why));
    forget(id);
}

void TDTMessager::forget(Sender id)
{
    const auto found = m_connections.find(id);
    if (found == m_connections.end())
        return;
    QLocalSocket *socket = found->second->socket;
    // Erasing the entry and cutting this object's signals before abort() keeps the disconnected
    // handler from running for this connection.
    m_connections.erase(found);
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    if (m_lastSender == id)
        m_lastSender = 0;
}

bool TDTMessager::write(Connection &connection, const QString &text)
{
    // The text goes through terminal::toWire, then gets its length prefix. A short write returns
    // false, but a flush is still attempted.
    const std::string bytes = encodeMessage(terminal::toWire(text));
    const bool written = connection.socket->write(bytes.data(), static_cast<qint64>(bytes.size()))
        == static_cast<qint64>(bytes.size());
    connection.socket->flush();
    return written;
}

void TDTMessager::trace(const QString &line) const
{
    if (m_trace)
        m_trace(line);
    else
        qInfo("%s", qPrintable(line));
}

} // namespace messenger
