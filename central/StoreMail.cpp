// The mail outbox of the store: every mail the service accepts is kept here, with its delivery.
#include "Store.h"

#include "Dates.h"

namespace central {

void Store::createMailSchema()
{
    m_db.exec(R"sql(
CREATE TABLE IF NOT EXISTS mail_outbox (
  id INTEGER PRIMARY KEY,
  kind TEXT NOT NULL,
  from_name TEXT NOT NULL,
  from_email TEXT NOT NULL,
  to_name TEXT NOT NULL,
  to_email TEXT NOT NULL,
  subject TEXT NOT NULL,
  html TEXT NOT NULL,
  queued_at TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'queued',
  delivered_at TEXT NOT NULL DEFAULT '',
  last_error TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS mail_outbox_by_status ON mail_outbox(status, id);
)sql");
}

// The new row takes the defaults: status 'queued', and an empty delivered_at and last_error.
// Returns the row's id.
long long Store::queueMail(const OutgoingMail &mail, const protocol::Timestamp &now)
{
    m_db.prepare("INSERT INTO mail_outbox (kind, from_name, from_email, to_name, to_email, subject, html, queued_at) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
        .bind(1, mail.kind)
        .bind(2, mail.fromName)
        .bind(3, mail.fromEmail)
        .bind(4, mail.toName)
        .bind(5, mail.toEmail)
        .bind(6, mail.subject)
        .bind(7, mail.html)
        .bind(8, isoDateTime(now))
        .run();
    return m_db.lastInsertId();
}

std::vector<OutboxRow> Store::mailOutbox(std::string_view status)
{
    // An empty status makes "?1 = ''" true, which returns every row; otherwise only rows with that
    // status are returned. Ordering by id keeps the queue order.
    auto s = m_db.prepare("SELECT id, kind, from_name, from_email, to_name, to_email, subject, html, status, last_error "
                          "FROM mail_outbox WHERE ?1 = '' OR status = ?1 ORDER BY id");
    s.bind(1, status);
    std::vector<OutboxRow> rows;
    while (s.step())
        rows.push_back({s.integer(0), {s.text(1), s.text(2), s.text(3), s.text(4), s.text(5), s.text(6), s.text(7)},
                        s.text(8), s.text(9)});
    return rows;
}

bool Store::claimMail(long long id)
{
    // Only a row that is still 'queued' matches. Of two claimers only one sees one changed row; an
    // unknown id or a mail already taken returns false.
    m_db.prepare("UPDATE mail_outbox SET status = 'sending' WHERE id = ?1 AND status = 'queued'").bind(1, id).run();
    return m_db.changes() == 1;
}

void Store::settleMail(long long id, bool delivered, std::string_view error, const protocol::Timestamp &now)
{
    // Delivery sets 'sent' with the current time, and failure sets 'failed' with an empty
    // delivered_at. The error is stored in both cases, and the update applies whatever the mail's
    // status is.
    m_db.prepare("UPDATE mail_outbox SET status = ?2, delivered_at = ?3, last_error = ?4 WHERE id = ?1")
        .bind(1, id)
        .bind(2, std::string_view(delivered ? "sent" : "failed"))
        .bind(3, delivered ? isoDateTime(now) : std::string())
        .bind(4, error)
        .run();
}

} // namespace central
