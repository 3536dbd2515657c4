#pragma once

#include "TDTMessager.h"

#include <QObject>
#include <QString>

#include <sys/types.h>

class QTimer;

namespace messenger {

class ReaderLauncher;

// The terminal's camera reader controller. Creating it starts the reader; the reader's decoded
// texts arrive as textReceived. Only the process this controller started is heard or talked to
// (its process id is checked on the socket), so another program listening as "Scanner" is not
// taken for the reader.
class TCam : public QObject
{
    Q_OBJECT

public:
    // `readerName` is the name the reader listens under (tests give their own).
    explicit TCam(ReaderLauncher &launcher, QObject *parent = nullptr,
                  QString readerName = QString::fromUtf16(kReaderName));
    ~TCam() override;

    // Starts the reader when it is not there, then tells it to show its window.
    void show();
    // Tells the reader to hide its window.
    void hide();
    // Ends the reader's process; the next show starts it anew.
    void kill();
    // True when the reader this controller started has ended without being told.
    bool readerEnded() const;
    // Forgets an ended reader without signalling anything; the next show starts it anew.
    void forgetReader();
    // When the reader is there, tells it to start the camera; otherwise launches it and keeps
    // telling it every 100 ms until it answers.
    void StartReader();

    bool started() const { return m_started; }
    // True once the reader started last has said anything (its start answer or a text).
    bool readerAnswered() const { return m_answered; }
    // True when the last start of the reader's program failed.
    bool lastLaunchFailed() const { return m_lastLaunchFailed; }
    TDTMessager &messager() { return m_messager; }

signals:
    // A decoded barcode or QR text from the reader ("startOk" never comes here).
    void textReceived(const QString &text);
    // The reader's program could not be started; nothing is retried until the next show.
    void launchFailed();

private:
    bool readerPresent();
    void tick();
    void received(const QString &text);

    ReaderLauncher &m_launcher;
    QString m_readerName;
    TDTMessager m_messager;
    QTimer *m_startTimer = nullptr;
    pid_t m_readerPid = 0;
    bool m_started = false;
    bool m_lastLaunchFailed = false;
    bool m_answered = false;
};

} // namespace messenger
