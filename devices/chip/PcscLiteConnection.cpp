/*
 * Implements ChipConnection over the winscard API of pcsc-lite. Commands run on the owning thread
 * through m_context and m_card, which establish and connectCard create on first use. A separate
 * watch thread has its own context, waits on SCardGetStatusChange and posts insertion, removal and
 * error signals back as queued calls. m_stopping and the mutex-guarded m_watchContext let stop
 * cancel and join that thread before the main context is released.
 */
#include "PcscLiteConnection.h"

#include <Trace.h>

#include <winscard.h>

#include <QMetaObject>

#include <cstring>

namespace devices {
namespace {

// In pcsc-lite the upper 16 bits of dwEventState carry the reader's event counter.
constexpr DWORD kEventCounterShift = 16;
// The watch wakes at least this often: SCardCancel ends a wait at once, and should a cancel come
// just before the wait began, the wait still ends in time to see the stop.
constexpr DWORD kWatchWakeMs = 500;

std::string failure(const char *what, LONG rv)
{
    return std::string("PCSC ") + what + ": " + pcsc_stringify_error(rv);
}

} // namespace

PcscLiteConnection::PcscLiteConnection(QObject *parent) : ChipConnection(parent) {}

PcscLiteConnection::~PcscLiteConnection()
{
    // Joins the watch thread before the members it uses are destroyed.
    stop();
}

bool PcscLiteConnection::establish()
{
    // The context is created once and reused by every later call.
    if (m_context != 0)
        return true;
    SCARDCONTEXT context = 0;
    const LONG rv = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context);
    if (rv != SCARD_S_SUCCESS) {
        protocol::Trace(failure("EstablishContext", rv));
        return false;
    }
    m_context = context;
    return true;
}

QStringList PcscLiteConnection::listReaders()
{
    QStringList names;
    if (!establish())
        return names;
    DWORD size = 0;
    // The first call asks only for the size of the name list.
    if (SCardListReaders(m_context, nullptr, nullptr, &size) != SCARD_S_SUCCESS || size == 0)
        return names;
    std::string buffer(size, '\0');
    if (SCardListReaders(m_context, nullptr, buffer.data(), &size) != SCARD_S_SUCCESS)
        return names;
    // The names are separated by NUL characters, and an empty name ends the list.
    for (const char *name = buffer.c_str(); *name != '\0'; name += std::strlen(name) + 1)
        names << QString::fromLocal8Bit(name);
    return names;
}

bool PcscLiteConnection::chooseReader(int index)
{
    // The index counts in a fresh listing, taken at this call.
    const QStringList names = listReaders();
    if (index < 0 || index >= names.size())
        return false;
    m_reader = names.at(index);
    return true;
}

bool PcscLiteConnection::startWatching()
{
    // Refuses a second watch while one runs. After stop has joined the thread, watching can start
    // again.
    if (m_reader.isEmpty() || m_watch.joinable())
        return false;
    m_stopping = false;
    // The thread gets its own copy of the name, so it never reads m_reader.
    m_watch = std::thread(&PcscLiteConnection::watch, this, m_reader.toStdString());
    return true;
}

void PcscLiteConnection::post(void (ChipConnection::*signal)())
{
    // Queued, so the signal is emitted on the object's thread and never on the watch thread.
    QMetaObject::invokeMethod(
        this, [this, signal] { Q_EMIT(this->*signal)(); }, Qt::QueuedConnection);
}

void PcscLiteConnection::postError(long code)
{
    QMetaObject::invokeMethod(
        this, [this, code] { Q_EMIT error(code); }, Qt::QueuedConnection);
}

void PcscLiteConnection::watch(std::string reader)
{
    SCARDCONTEXT context = 0;
    // A context of its own, published under the mutex, so that stop can cancel just this wait.
    LONG rv = SCardEstablishContext(SCARD_SCOPE_SYSTEM, nullptr, nullptr, &context);
    if (rv != SCARD_S_SUCCESS) {
        postError(rv);
        return;
    }
    {
        std::lock_guard lock(m_watchMutex);
        m_watchContext = context;
    }
    SCARD_READERSTATE state{};
    state.szReader = reader.c_str();
    // UNAWARE makes the first call return at once with the current state, so a card already
    // present is reported as inserted.
    state.dwCurrentState = SCARD_STATE_UNAWARE;
    bool present = false;
    DWORD counter = 0;
    while (!m_stopping) {
        rv = SCardGetStatusChange(context, kWatchWakeMs, &state, 1);
        // A timeout only loops back to check m_stopping.
        if (rv == SCARD_E_TIMEOUT)
            continue;
        if (rv != SCARD_S_SUCCESS) {
            // A cancel, or any failure during a stop, ends the watch without a signal.
            if (rv != SCARD_E_CANCELLED && !m_stopping)
                postError(rv);
            break;
        }
        const DWORD event = state.dwEventState;
        // The reported state, without the changed flag, becomes the next current state, so the
        // next call waits for a new change.
        state.dwCurrentState = event & ~SCARD_STATE_CHANGED;
        if (event & (SCARD_STATE_UNKNOWN | SCARD_STATE_UNAVAILABLE)) {
            // One error is posted and the watch ends; restarting it is left to whoever receives
            // the signal.
            postError(event & SCARD_STATE_UNKNOWN ? SCARD_E_UNKNOWN_READER : SCARD_E_READER_UNAVAILABLE);
            break;
        }
        const bool nowPresent = (event & SCARD_STATE_PRESENT) != 0;
        const DWORD nowCounter = event >> kEventCounterShift;
        // A card pulled and put back between two waits shows only as a new event count.
        if (present && nowPresent && nowCounter != counter)
            post(&ChipConnection::cardRemoved);
        // A mute card is reported as invalid. A present card whose counter goes from 3 to 5 gives
        // cardRemoved, then cardInserted.
        if (nowPresent && (!present || nowCounter != counter))
            post((event & SCARD_STATE_MUTE) ? &ChipConnection::cardInvalid : &ChipConnection::cardInserted);
        else if (!nowPresent && present)
            post(&ChipConnection::cardRemoved);
        present = nowPresent;
        counter = nowCounter;
    }
    // Cleared under the mutex before the release, so stop never cancels a context that is already
    // released.
    std::lock_guard lock(m_watchMutex);
    m_watchContext = 0;
    SCardReleaseContext(context);
}

bool PcscLiteConnection::connectCard()
{
    // An existing handle counts as connected without checking the card.
    if (m_card != 0)
        return true;
    if (m_reader.isEmpty() || !establish())
        return false;
    SCARDHANDLE card = 0;
    DWORD active = 0;
    // Offers T0 and T1; the protocol the card chooses is kept for transmit.
    const LONG rv = SCardConnect(m_context, m_reader.toStdString().c_str(), SCARD_SHARE_SHARED,
                                 SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &card, &active);
    if (rv != SCARD_S_SUCCESS) {
        protocol::Trace(failure("Connect", rv));
        return false;
    }
    m_card = card;
    m_protocol = active;
    return true;
}

std::optional<ChipBytes> PcscLiteConnection::transmit(const ChipBytes &command)
{
    if (m_card == 0)
        return std::nullopt;
    // Sized for the largest extended response the library defines.
    unsigned char response[MAX_BUFFER_SIZE_EXTENDED];
    DWORD length = sizeof response;
    const SCARD_IO_REQUEST *pci = m_protocol == SCARD_PROTOCOL_T1 ? SCARD_PCI_T1 : SCARD_PCI_T0;
    const LONG rv = SCardTransmit(m_card, pci, command.data(), DWORD(command.size()), nullptr, response, &length);
    if (rv != SCARD_S_SUCCESS) {
        protocol::Trace(failure("Transmit", rv));
        // A card pulled out leaves the handle useless; the next insertion connects again.
        if (rv == SCARD_W_REMOVED_CARD || rv == SCARD_E_NO_SMARTCARD || rv == SCARD_W_RESET_CARD)
            disconnectCard();
        return std::nullopt;
    }
    return ChipBytes(response, response + length);
}

void PcscLiteConnection::disconnectCard()
{
    if (m_card == 0)
        return;
    SCardDisconnect(m_card, SCARD_LEAVE_CARD);
    m_card = 0;
}

void PcscLiteConnection::stop()
{
    // Set first, so the loop ends after the cancel or at its next wake.
    m_stopping = true;
    {
        std::lock_guard lock(m_watchMutex);
        if (m_watchContext != 0)
            SCardCancel(m_watchContext);
    }
    // The thread is joined before the main context is released, and the card is disconnected
    // after.
    if (m_watch.joinable())
        m_watch.join();
    disconnectCard();
    if (m_context != 0) {
        SCardReleaseContext(m_context);
        m_context = 0;
    }
}

} // namespace devices
