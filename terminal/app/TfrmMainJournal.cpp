// The main window's booking journal: opened with the transaction form; its questions about
// bookings whose outcome is unknown come at the end of start-up and after a lookup of their card.
#include "TfrmMain.h"

#include <JournalNotices.h>

#include <dialogs/TPDialog.h>
#include <frame/ModalResult.h>
#include <sounds/Sounds.h>

namespace terminal {

std::shared_ptr<transactions::BookingJournal> TfrmMain::openBookingJournal()
{
    if (!m_journal) {
        m_journal = std::make_unique<transactions::JournalNotices>(
            m_env.folder.dbFolder() + QStringLiteral("/journal.sqlite"), m_env.clock->localNow(),
            m_settings.LanguageId, m_settings.ProjectCode, moneyFormat(),
            transactions::JournalNotices::Dialogs{
                .warn = [](const QString &text) { framework::TPDialog::Message(text); },
                .alert = [] { framework::sounds::play(QStringLiteral("dialog")); },
                .confirmed =
                    [](const QString &text) { return framework::TPDialog::QuestionDefaultNo(text) == framework::mrOk; },
            });
        connect(this, &TfrmMain::startupFinished, this, [this] { m_journal->ask(); });
    }
    return m_journal->journal();
}

} // namespace terminal
