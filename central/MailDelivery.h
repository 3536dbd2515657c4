#pragma once

#include "Handlers.h"
#include "MailRequests.h"
#include "StorePool.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace central {

// The SMTP relay the outbox is delivered through (plain SMTP, loopback or a trusted relay).
struct SmtpRelay {
    std::string host;
    int port = 25;
};

// Hands one mail to the relay through libcurl; the error text, empty when the relay took it.
std::string deliverOverSmtp(const SmtpRelay &relay, const OutgoingMail &mail, std::string_view date,
                            std::string_view messageId);

// Delivers the outbox's queued mails on a thread of its own: woken when a mail is queued, and
// every few seconds for mails queued while the relay was away. Each mail is tried once; a refused
// or failed delivery stays in the outbox as "failed" with its reason.
class MailDelivery {
public:
    MailDelivery(StorePool &pool, SmtpRelay relay, Clock clock);
    ~MailDelivery();
    MailDelivery(const MailDelivery &) = delete;
    MailDelivery &operator=(const MailDelivery &) = delete;

    void wake();

private:
    void run();
    void deliverQueued();

    StorePool &m_pool;
    SmtpRelay m_relay;
    Clock m_clock;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_pending = true;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace central
