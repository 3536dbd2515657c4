/*
 * Drives the camera reader's life. It launches the process and lets the messager hear only that
 * process id. It repeats the start command every 100 ms until the reader's "startOk" sets
 * m_started; the next tick then stops the timer. Every other text is passed on as textReceived.
 * kill and forgetReader clear the id and close the connections, so the next show or StartReader
 * launches a new reader.
 */
#include "TCam.h"

#include "Commands.h"
#include "ReaderLauncher.h"

#include <QTimer>

namespace messenger {

namespace {

constexpr int kStartRetryMs = 100;

QString textOf(std::string_view command)
{
    return QString::fromLatin1(command.data(), static_cast<qsizetype>(command.size()));
}

} // namespace

TCam::TCam(ReaderLauncher &launcher, QObject *parent, QString readerName)
    : QObject(parent)
    , m_launcher(launcher)
    , m_readerName(std::move(readerName))
    , m_messager(this)
{
    // While no reader id is known the filter refuses every peer, so nothing is heard before a
    // launch or after forgetReader.
    m_messager.setPeerFilter([this](pid_t pid) { return m_readerPid != 0 && pid == m_readerPid; });
    connect(&m_messager, &TDTMessager::OnRecString, this,
            [this](TDTMessager::Sender, int, const QString &text) { received(text); });
    StartReader();
}

TCam::~TCam() = default;

void TCam::show()
{
    if (!readerPresent())
        StartReader();
    m_messager.SendText(m_readerName, textOf(kShowCamera));
}

void TCam::hide()
{
    m_messager.SendText(m_readerName, textOf(kHideCamera));
}

void TCam::kill()
{
    if (m_readerPid != 0 && m_launcher.running(m_readerPid))
        m_launcher.end(m_readerPid);
    forgetReader();
}

bool TCam::readerEnded() const
{
    return m_readerPid != 0 && !m_launcher.running(m_readerPid);
}

void TCam::forgetReader()
{
    // Closing the connections means the next send opens a new one, which is checked against the
    // new reader's id.
    m_messager.disconnectAll();
    if (m_startTimer)
        m_startTimer->stop();
    m_readerPid = 0;
    m_started = false;
}

void TCam::StartReader()
{
    if (readerPresent()) {
        m_messager.SendText(m_readerName, textOf(kStartCamera));
        return;
    }
    m_started = false;
    m_answered = false;
    m_readerPid = m_launcher.launch();
    m_lastLaunchFailed = m_readerPid == 0;
    if (m_lastLaunchFailed) {
        if (m_startTimer)
            m_startTimer->stop();
        emit launchFailed();
        return;
    }
    if (!m_startTimer) {
        m_startTimer = new QTimer(this);
        m_startTimer->setInterval(kStartRetryMs);
        connect(m_startTimer, &QTimer::timeout, this, &TCam::tick);
    }
    m_startTimer->start();
}

bool TCam::readerPresent()
{
    return m_readerPid != 0 && m_messager.isPresent(m_readerName);
}

void TCam::tick()
{
    // The tick after the start answer stops retrying and clears the flag again.
    if (m_started) {
        m_startTimer->stop();
        m_started = false;
        return;
    }
    if (readerPresent())
        m_messager.SendText(m_readerName, textOf(kStartCamera));
}

void TCam::received(const QString &text)
{
    m_answered = true;
    if (commandOf(text.toStdString()) == Command::Started) {
        m_started = true;
        return;
    }
    emit textReceived(text);
}

} // namespace messenger
