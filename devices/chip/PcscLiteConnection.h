#pragma once

#include "ChipConnection.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace devices {

// The PC/SC layer on pcsc-lite. The watch thread has its own context and waits in
// SCardGetStatusChange; stop() cancels that wait (SCardCancel) and joins the thread.
class PcscLiteConnection final : public ChipConnection {
    Q_OBJECT

public:
    explicit PcscLiteConnection(QObject *parent = nullptr);
    ~PcscLiteConnection() override;

    QStringList listReaders() override;
    bool chooseReader(int index) override;
    QString readerName() const override { return m_reader; }
    bool startWatching() override;
    bool connectCard() override;
    bool cardConnected() const override { return m_card != 0; }
    std::optional<ChipBytes> transmit(const ChipBytes &command) override;
    void disconnectCard() override;
    void stop() override;

private:
    bool establish();
    void watch(std::string reader);
    void post(void (ChipConnection::*signal)());
    void postError(long code);

    long m_context = 0;      // SCARDCONTEXT of the user-interface thread
    long m_card = 0;         // SCARDHANDLE of the connected card
    unsigned long m_protocol = 0;
    QString m_reader;
    std::thread m_watch;
    std::mutex m_watchMutex;
    long m_watchContext = 0; // guarded by m_watchMutex
    std::atomic<bool> m_stopping{false};
};

} // namespace devices
