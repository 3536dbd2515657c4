/*
 * Owns the SQLite journal and turns its open questions into staff dialogs. The journal's
 * first-failure callback is wired to the warn dialog. ask lists unknown outcomes for every card or
 * for one card. compareChip records a chip-versus-service balance difference and then asks about
 * it.
 */
#include "JournalNotices.h"

#include "SqliteBookingJournal.h"
#include "UncheckedBookings.h"

namespace transactions {

JournalNotices::JournalNotices(const QString &file, const QDateTime &now, int language, std::string projectCode,
                               FormatAmountFn formatAmount, Dialogs dialogs)
    : m_language(language), m_projectCode(std::move(projectCode)), m_formatAmount(std::move(formatAmount)),
      m_dialogs(std::move(dialogs))
{
    // The callback captures this and reads m_dialogs and m_language when a failure happens, not at
    // construction.
    m_journal = std::make_shared<SqliteBookingJournal>(file.toStdString(), now, [this] {
        if (m_dialogs.warn)
            m_dialogs.warn(journalUnavailableText(m_language));
    });
}

JournalNotices::~JournalNotices() = default;

std::shared_ptr<BookingJournal> JournalNotices::journal() const
{
    return m_journal;
}

void JournalNotices::ask(std::optional<long long> cardNumber)
{
    const std::vector<JournalEntry> entries =
        cardNumber ? m_journal->unchecked(m_projectCode, *cardNumber) : m_journal->unchecked();
    if (!entries.empty()) {
        if (m_dialogs.alert)
            m_dialogs.alert();
        askAboutUncheckedBookings(*m_journal, entries, m_language, m_formatAmount, m_dialogs.confirmed);
    }
    // The chip question runs on every card lookup, even with no unknown bookings, and passes no
    // balances because none were compared here.
    if (cardNumber)
        askChip(*cardNumber, std::nullopt);
}

void JournalNotices::compareChip(long long cardNumber, long long chipBalance, long long serviceBalance)
{
    if (chipBalance == serviceBalance)
        return;
    m_journal->chipMayDiffer(m_projectCode, cardNumber, QDateTime::currentDateTime());
    askChip(cardNumber, ChipBalances{chipBalance, serviceBalance});
}

void JournalNotices::askChip(long long cardNumber, const std::optional<ChipBalances> &balances)
{
    if (!m_journal->chipMayDifferOn(m_projectCode, cardNumber))
        return;
    if (m_dialogs.alert)
        m_dialogs.alert();
    // Only a true answer deletes the chip record. With no confirmed dialog, or a false answer, the
    // record stays and is asked about again at the next lookup.
    if (m_dialogs.confirmed && m_dialogs.confirmed(chipMayDifferText(cardNumber, m_language, balances)))
        m_journal->confirmChipChecked(m_projectCode, cardNumber);
}

} // namespace transactions
