// The main window's booking journal: opened with the transaction form, a one-time warning when it
// cannot be written, and the bookings whose outcome is unknown, asked about at the end of
// start-up and after a lookup of their card until the staff confirm they have checked them.
#include "TfrmMain.h"

#include <SqliteBookingJournal.h>
#include <UncheckedBookings.h>

#include <dialogs/TPDialog.h>
#include <frame/ModalResult.h>
#include <sounds/Sounds.h>

namespace terminal {
namespace {

constexpr char16_t kJournalFile[] = u"/journal.sqlite";

} // namespace

std::shared_ptr<transactions::BookingJournal> TfrmMain::openBookingJournal()
{
    if (m_journal)
        return m_journal;
    const QString file = m_env.folder.dbFolder() + QString::fromUtf16(kJournalFile);
    m_journal = std::make_shared<transactions::SqliteBookingJournal>(
        file.toStdString(), m_env.clock->localNow(),
        [this] { framework::TPDialog::Message(transactions::journalUnavailableText(m_settings.LanguageId)); });
    connect(this, &TfrmMain::startupFinished, this, [this] { askAboutUncheckedBookings(std::nullopt); });
    return m_journal;
}

void TfrmMain::askAboutUncheckedBookings(std::optional<long long> cardNumber)
{
    if (!m_journal)
        return;
    const std::vector<transactions::JournalEntry> entries =
        cardNumber ? m_journal->unchecked(m_settings.ProjectCode, *cardNumber) : m_journal->unchecked();
    if (entries.empty())
        return;
    framework::sounds::play(QStringLiteral("dialog"));
    transactions::askAboutUncheckedBookings(*m_journal, entries, m_settings.LanguageId, moneyFormat(),
                                            [](const QString &text) {
                                                return framework::TPDialog::Question(text) == framework::mrOk;
                                            });
}

} // namespace terminal
