#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace terminal::mainloop {

// One terminal per user. The first instance listens on a local socket named after
// "PH.Stampwise2012_!"; a second instance connects, sends "1" and waits for the answer "2",
// then ends without a window while the first slides up. A socket file left by a crashed
// instance is removed and taken over. "50681" on the same socket wakes the first instance
// (its window slides up), which is how devices and scripts (`stampwise --wake`) call it.
//
// Lines on the socket end with '\n'.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Role {
        First,  // this process is the terminal
        Second, // another terminal runs: end without a window
    };

    static constexpr char kBaseName[] = "PH.Stampwise2012_!";
    static constexpr char kAnotherInstance[] = "1";
    static constexpr char kAnswer[] = "2";
    static constexpr char kWakeUp[] = "50681";
    static constexpr int kConnectTimeoutMs = 1000;
    static constexpr int kAnswerTimeoutMs = 3000;

    // The user's socket "PH.Stampwise2012_!" in the user's private runtime folder
    // (userRuntimeFolder); empty when no private folder can be had: the terminal then runs
    // alone, neither asking nor reachable.
    static QString defaultServerName();

    explicit SingleInstance(QString serverName = defaultServerName(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Decides the role once. As the first instance it listens from now on.
    Role start(int answerTimeoutMs = kAnswerTimeoutMs);
    // The second instance got the first one's answer in time.
    bool answered() const { return m_answered; }
    // The first instance could not listen (no private folder, a file in the way...): it runs
    // alone without being reachable.
    bool listening() const;
    const QString &serverName() const { return m_serverName; }

    // The status line's note that the guard is off (listening() false after start()).
    static QString offStatus(int language);

    // Sends the wake-up message to the running terminal; false when none answers the socket.
    static bool sendWake(const QString &serverName = defaultServerName(), int timeoutMs = kConnectTimeoutMs);

Q_SIGNALS:
    // A second instance started (the answer has been sent).
    void anotherInstanceStarted();
    void wakeRequested();

private:
    Role runAsSecond(QLocalSocket &socket, int answerTimeoutMs);
    void listen();
    void accept();
    void readFrom(QLocalSocket *socket);

    QString m_serverName;
    QLocalServer *m_server = nullptr;
    bool m_answered = false;
};

} // namespace terminal::mainloop
