#include "BookingJournal.h"

#include <utility>

namespace transactions {

JournalRecord::JournalRecord(BookingJournal *journal, const JournalBooking &booking) : m_journal(journal)
{
    if (m_journal)
        m_id = m_journal->written(booking);
}

JournalRecord::~JournalRecord()
{
    if (m_id) {
        try {
            m_journal->settled(*m_id, JournalOutcome::Unknown, 0);
        } catch (...) {
            // The entry stays pending, which the next start reads as unknown.
        }
    }
}

void JournalRecord::settle(JournalOutcome outcome, int code)
{
    if (!m_id)
        return;
    const long long id = *std::exchange(m_id, std::nullopt);
    m_journal->settled(id, outcome, code);
}

} // namespace transactions
