#include "SingleInstance.h"

#include "PrivateFolder.h"

#include <LanguageTexts.h>

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace terminal::mainloop {
namespace {

// A peer that sends this much without a line end is not one of ours.
constexpr qint64 kMaxLine = 64;
constexpr int kLockTimeoutMs = 5000;

constexpr LanguageTexts kGuardOff{
    {u"Controle op één terminal uit: een tweede terminal van deze gebruiker wordt niet opgemerkt",
     u"Single-instance check off: a second terminal of this user would not be noticed"}};

QByteArray line(const char *text)
{
    return QByteArray(text) + '\n';
}

} // namespace

QString SingleInstance::defaultServerName()
{
    return userSocketPath(QLatin1String(kBaseName));
}

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent), m_serverName(std::move(serverName))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close(); // removes the socket file
}

QString SingleInstance::offStatus(int language)
{
    return kGuardOff.pick(language);
}

bool SingleInstance::listening() const
{
    return m_server && m_server->isListening();
}

SingleInstance::Role SingleInstance::start(int answerTimeoutMs)
{
    // No private folder for the socket: nobody can be trusted to answer, nobody can reach this one.
    if (m_serverName.isEmpty())
        return Role::First;
    // Two terminals started at the same moment must not both take the name: the check and
    // the listen happen under a lock file beside the socket.
    QLockFile lock(m_serverName + QStringLiteral(".lock"));
    lock.tryLock(kLockTimeoutMs);

    QLocalSocket probe;
    probe.connectToServer(m_serverName);
    if (probe.waitForConnected(kConnectTimeoutMs)) {
        lock.unlock();
        return runAsSecond(probe, answerTimeoutMs);
    }
    listen();
    return Role::First;
}

SingleInstance::Role SingleInstance::runAsSecond(QLocalSocket &socket, int answerTimeoutMs)
{
    socket.write(line(kAnotherInstance));
    socket.waitForBytesWritten(kConnectTimeoutMs);
    const QDeadlineTimer deadline(answerTimeoutMs);
    while (!socket.canReadLine() && !deadline.hasExpired() && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    if (socket.canReadLine())
        m_answered = socket.readLine(kMaxLine + 1).trimmed() == kAnswer;
    socket.disconnectFromServer();
    // Another terminal holds the socket even when it did not answer in time: this one ends.
    return Role::Second;
}

void SingleInstance::listen()
{
    // Nobody answered: whatever file has the name is left from a terminal that ended without
    // closing it.
    QLocalServer::removeServer(m_serverName);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
    m_server->listen(m_serverName);
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        readFrom(socket);
    }
}

void SingleInstance::readFrom(QLocalSocket *socket)
{
    while (socket->canReadLine()) {
        const QByteArray message = socket->readLine(kMaxLine + 1).trimmed();
        if (message == kAnotherInstance) {
            Q_EMIT anotherInstanceStarted();
            socket->write(line(kAnswer));
            socket->flush();
        } else if (message == kWakeUp) {
            Q_EMIT wakeRequested();
        }
    }
    if (socket->bytesAvailable() > kMaxLine)
        socket->abort();
}

bool SingleInstance::sendWake(const QString &serverName, int timeoutMs)
{
    if (serverName.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(line(kWakeUp));
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
}

} // namespace terminal::mainloop
