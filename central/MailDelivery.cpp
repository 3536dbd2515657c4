/*
 * Runs the outbox delivery on one background thread. The constructor starts the thread. Each pass
 * reads the queued rows, claims each one through a store write, hands it to the relay with
 * libcurl, and records the outcome with a second write. The thread waits on a condition variable
 * until wake() sets the pending flag or five seconds pass. The destructor sets the stopping flag
 * and joins the thread, so an unfinished pass is waited for.
 */
#include "MailDelivery.h"

#include "Dates.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <exception>

namespace central {
namespace {

// wait_for timeout in run(): mails queued without a wake() are still picked up within this period.
constexpr auto kRetryEvery = std::chrono::seconds(5);
// Passed as CURLOPT_TIMEOUT_MS, so the whole SMTP exchange is cut off after ten seconds.
constexpr long kSmtpTimeoutMs = 10000;

// Read cursor over the message text; text must stay alive until curl_easy_perform returns.
struct Upload {
    const std::string *text;
    std::size_t sent = 0;
};

// libcurl read callback: copies at most size*count bytes from the sent offset, and returning 0
// ends the upload. Example: a 1000-byte message with a 640-byte buffer yields 640, then 360, then
// 0.
std::size_t readUpload(char *buffer, std::size_t size, std::size_t count, void *userData)
{
    auto *upload = static_cast<Upload *>(userData);
    const std::size_t room = size * count;
    const std::size_t left = upload->text->size() - upload->sent;
    const std::size_t n = left < room ? left : room;
    upload->text->copy(buffer, n, upload->sent);
    upload->sent += n;
    return n;
}

// RFC 5322 date of a local moment, as the service's clock gives it.
std::string mailDate(const protocol::Timestamp &t)
{
    static const char *const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    // (t.month + 11) % 12 maps months 1..12 to indexes 0..11, e.g. 1 gives 0 "Jan" and 12 gives 11
    // "Dec".
    std::snprintf(text, sizeof text, "%d %s %04d %02d:%02d:%02d +0000", t.day, kMonths[(t.month + 11) % 12], t.year,
                  t.hour, t.minute, t.second);
    return text;
}

} // namespace

std::string deliverOverSmtp(const SmtpRelay &relay, const OutgoingMail &mail, std::string_view date,
                            std::string_view messageId)
{
    // Addresses were checked when the mail was accepted; checked again, since they go into SMTP
    // commands.
    if (!isPlainAddress(mail.fromEmail) || !isPlainAddress(mail.toEmail))
        return "not a plain address";
    CURL *curl = curl_easy_init();
    if (!curl)
        return "no SMTP client";
    const std::string message = smtpMessage(mail, date, messageId);
    Upload upload{&message};
    // For an SMTP URL, libcurl sends the path after the host as the domain of its greeting.
    const std::string url = "smtp://" + relay.host + ":" + std::to_string(relay.port) + "/stampcentral";
    const std::string from = "<" + mail.fromEmail + ">";
    curl_slist *recipients = curl_slist_append(nullptr, ("<" + mail.toEmail + ">").c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kSmtpTimeoutMs);
    // NOSIGNAL keeps libcurl from using signals for its timeouts, which matters on this non-main
    // thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode result = curl_easy_perform(curl);
    // The recipient list and handle are freed whether or not the transfer succeeded.
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    return result == CURLE_OK ? std::string() : std::string(curl_easy_strerror(result));
}

MailDelivery::MailDelivery(StorePool &pool, SmtpRelay relay, Clock clock)
    : m_pool(pool), m_relay(std::move(relay)), m_clock(clock ? std::move(clock) : Clock(protocol::Timestamp::now))
{
    // m_thread is declared last, so every member it uses is initialised before the thread starts.
    m_thread = std::thread([this] { run(); });
}

MailDelivery::~MailDelivery()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void MailDelivery::wake()
{
    {
        std::lock_guard lock(m_mutex);
        m_pending = true;
    }
    m_changed.notify_all();
}

void MailDelivery::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // The predicate covers spurious wakeups. The loop also runs after each timeout, because
        // the predicate is only re-tested, not required.
        m_changed.wait_for(lock, kRetryEvery, [this] { return m_pending || m_stopping; });
        if (m_stopping)
            break;
        // Cleared before unlocking, so a wake() arriving during delivery sets it again and forces
        // another pass at once.
        m_pending = false;
        // Delivery runs unlocked so wake() and the destructor never block behind an SMTP exchange.
        lock.unlock();
        deliverQueued();
        lock.lock();
    }
}

void MailDelivery::deliverQueued()
{
    try {
        const std::vector<OutboxRow> queued = m_pool.acquire()->mailOutbox("queued");
        for (const OutboxRow &row : queued) {
            // Several instances on one database read the same queue: each mail goes out once.
            bool claimed = false;
            m_pool.write([&](Store &writer) { claimed = writer.claimMail(row.id); });
            if (!claimed)
                continue;
            // One timestamp serves both the Date header and the settled record.
            const protocol::Timestamp now = m_clock();
            const std::string error =
                deliverOverSmtp(m_relay, row.mail, mailDate(now), std::to_string(row.id) + ".outbox@stampcentral");
            if (!error.empty())
                std::fprintf(stderr, "stampcentral: mail %lld not delivered: %s\n", row.id, error.c_str());
            m_pool.write([&](Store &writer) { writer.settleMail(row.id, error.empty(), error, now); });
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "stampcentral: mail delivery: %s\n", e.what());
    }
}

} // namespace central
