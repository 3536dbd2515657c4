// The main window's chip card reader: started at the end of start-up in chip-card mode (and by
// the switch to chip mode), Book's chip reader, the reader button with its test dialog, and the
// window as the host of the card-inserted, removed and invalid handlers.
#include "TfrmMain.h"

#include <ChipBookingReader.h>
#include <ChipCardReader.h>
#include <ChipProjectRules.h>
#include <ChipReaderTexts.h>
#include <CardProjectRules.h>
#include <CardTypes.h>
#include <JournalNotices.h>
#include <PcscLiteConnection.h>
#include <TfrmReader.h>
#include <ReplyList.h>
#include <TfrmTransact.h>

#include <dialogs/ShowVeiled.h>
#include <dialogs/TPDialog.h>
#include <dialogs/TfrmNewItem.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QToolButton>

namespace terminal {
namespace {

// Only this result of TPDialog::Question counts as a yes in question(); any other result is a no.
constexpr int kDialogYes = 1;
// Space between the reader button and the bar's other buttons, used when startChipReader places
// the button.
constexpr int kBarButtonGap = 4;

// Every open dialog but the reader test closes when a card comes or goes.
void closeOpenDialogs()
{
    // Only visible dialogs are rejected, so each one closes as if cancelled; the reader test
    // dialog stays open while a card goes in or out.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(window);
            dialog && dialog->isVisible() && !qobject_cast<devices::TfrmReader *>(dialog))
            dialog->reject();
}

// Booked needs both a reply and its success flag; OutcomeUnknown gives Unknown; any other end, or
// a reply without success, gives NotBooked.
devices::FeeBooking feeBookingOf(const transactions::BookingOutcome &outcome)
{
    using End = transactions::BookingOutcome::End;
    if (outcome.end == End::Replied && outcome.reply.success)
        return devices::FeeBooking::Booked;
    return outcome.end == End::OutcomeUnknown ? devices::FeeBooking::Unknown : devices::FeeBooking::NotBooked;
}

} // namespace

// Lets the chip card reader act on the main window: it reads and changes the window's members
// directly and holds only a reference, so the window must outlive it (chipReader keeps it in
// m_chipHost).
class MainWindowChipHost final : public devices::ChipReaderHost {
public:
    explicit MainWindowChipHost(TfrmMain &window) : m_w(window) {}

    devices::ChipReaderSettings chipSettings() const override
    {
        const TerminalSettings &s = m_w.m_settings;
        // Built afresh on each call, so a change to m_settings reaches the reader at its next
        // request.
        return {s.ProjectCode, s.LanguageId, s.cardreadertype, s.ReaderNum, s.CONTRIBUTION, s.club2control,
                s.OrganizationId};
    }
    std::chrono::year_month_day today() const override
    {
        // Today's date comes from the environment's clock, not the system's, and is moved field by
        // field into a year_month_day.
        const QDate d = m_w.m_env.clock->localNow().date();
        return std::chrono::year_month_day{std::chrono::year{d.year()}, std::chrono::month{unsigned(d.month())},
                                           std::chrono::day{unsigned(d.day())}};
    }
    void setStatus(const QString &text, bool red) override
    {
        m_w.setStatus(text, red ? TfrmMain::StatusColour::Red : TfrmMain::StatusColour::Navy);
    }
    void prepareForCard() override
    {
        m_w.m_lblTimeout->hide();
        closeOpenDialogs();
    }
    // True once the window's top has moved below kSlideUpNearTop, i.e. the window has slid down
    // out of view.
    bool slidAway() const override { return m_w.slideTop() > TfrmMain::kSlideUpNearTop; }
    void slideBack() override { m_w.startSlideUp(); }
    // A booking that left card and service apart keeps its red warning on the idle screen.
    void cardTakenOut() override
    {
        // Both the flag and the status text are read before CardRemoved runs, so the warning put
        // back afterwards is the one shown while the card was still in.
        const bool keepWarning = m_w.m_transact && m_w.m_transact->lastOutcome().chipMayDiffer
            && m_w.m_statusColour == TfrmMain::StatusColour::Red;
        const QString warning = m_w.mainStatus();
        m_w.m_chipLookupCard.reset();
        closeOpenDialogs();
        m_w.CardRemoved();
        if (keepWarning)
            m_w.setStatus(warning, TfrmMain::StatusColour::Red);
    }
    // On chip-balance terminals the form books from the balance on the chip, and a chip whose
    // balance is not the service's is put on record and asked about.
    void lookupCard(const std::string &projectCode, const std::string &cardNumber) override
    {
        if (!m_w.m_flow)
            return;
        // Remembered before the lookup starts; a card number that does not parse is kept as -1.
        m_w.m_chipLookupCard = protocol::toIntDefault(cardNumber, -1);
        m_w.m_flow->LookupCard(projectCode, cardNumber);
        const devices::ChipCardReader *reader = m_w.m_chipReader.get();
        const bool balanceOnChip =
            m_w.m_settings.club2control || devices::chipProjectRule(m_w.m_settings.ProjectCode).balanceOnChip;
        const long long number = protocol::toIntDefault(cardNumber, -1);
        // The chip balance is used only if the lookup opened the form for this same card while the
        // chip is still in the reader; otherwise the form keeps the service's balance.
        if (!balanceOnChip || !reader || !reader->chipPresent() || !m_w.m_transact
            || m_w.m_transact->card().cardNumber != number)
            return;
        m_w.m_transact->setChipBalance(reader->chipBalance());
        const terminal::CardRecord &card = m_w.m_flow->card();
        const bool serviceBalanceOnly = terminal::cardProjectRule(m_w.m_settings.ProjectCode).balanceNotFromChip;
        // The chip is compared with the service only when the flow holds this card, the card is
        // not a master card, and the project does not take its balance from the service alone.
        if (m_w.m_journal && card.CardNumber == number && card.CardType != protocol::kMasterCard
            && !serviceBalanceOnly)
            m_w.m_journal->compareChip(number, reader->chipBalance(), card.Balance);
    }
    void chipMayDiffer(const std::string &projectCode, long long cardNumber) override
    {
        if (m_w.m_journal)
            m_w.m_journal->journal()->chipMayDiffer(projectCode, cardNumber, m_w.m_env.clock->localNow());
    }
    devices::FeeBooking bookRenewalFee(const devices::RenewalFee &fee) override
    {
        if (!m_w.m_transact)
            return devices::FeeBooking::NotBooked;
        transactions::BookingCard card;
        card.cardNumber = fee.cardNumber;
        card.balance = fee.chipBalance;
        // The form is reset to a card carrying the chip's balance, so the preset fee is booked
        // against what the chip holds.
        m_w.m_transact->ResetForCard(card);
        return feeBookingOf(m_w.m_transact->bookPreset(false, fee.fee, -1));
    }
    void setTransactionHeader(const QString &text) override
    {
        if (m_w.m_transact)
            m_w.m_transact->setHeader(text);
    }
    void information(const QString &text) override { framework::TPDialog::Information(text, 0, &m_w); }
    bool question(const QString &text) override { return framework::TPDialog::Question(text, &m_w) == kDialogYes; }
    std::optional<long long> askNumber(const QString &label) override
    {
        framework::TfrmNewItem dialog(&m_w);
        dialog.setLabel(label);
        // Only digits can be typed; a cancelled dialog, or text that does not parse as a long long
        // (too long, for instance), gives no number.
        dialog.setMask(QStringLiteral("[0-9]*"));
        if (framework::ShowVeiled(&dialog, &m_w) != QDialog::Accepted)
            return std::nullopt;
        bool ok = false;
        const long long number = dialog.text().toLongLong(&ok);
        return ok ? std::optional<long long>(number) : std::nullopt;
    }
    bool cardConversionOpen() const override { return m_w.cardTransferOpen(); }
    void hideReaderButton() override
    {
        if (m_w.m_btnReader)
            m_w.m_btnReader->hide();
    }

private:
    TfrmMain &m_w;
};

std::shared_ptr<transactions::ChipReader> TfrmMain::chipBookingReader(ChipSecurityCodeFn securityCode)
{
    // Stored on the window, not in the reader: the reader's callback reads m_chipSecurityCode at
    // each call, so the latest function given is the one used.
    m_chipSecurityCode = std::move(securityCode);
    return std::make_shared<devices::ChipBookingReader>(chipReader());
}

devices::ChipCardReader *TfrmMain::chipReader()
{
    // The reader, its host and the bar button are created once; later calls return the same
    // reader.
    if (m_chipReader)
        return m_chipReader.get();
    m_chipHost = std::make_shared<MainWindowChipHost>(*this);
    // The environment's connection factory is used if it has one; otherwise each connection is a
    // PC/SC lite one.
    auto connections = m_env.chipConnection ? m_env.chipConnection : [] {
        return std::unique_ptr<devices::ChipConnection>(std::make_unique<devices::PcscLiteConnection>());
    };
    m_chipReader = std::make_shared<devices::ChipCardReader>(
        *m_chipHost, std::move(connections),
        [this](std::string_view projectCode) {
            // With no security-code function set, the reader gets an empty code.
            return m_chipSecurityCode ? m_chipSecurityCode(projectCode) : std::string();
        });
    connect(this, &TfrmMain::programEnding, m_chipReader.get(), &devices::ChipCardReader::release);

    // Created hidden; startChipReader places and shows it.
    m_btnReader = new QToolButton(m_bar);
    m_btnReader->setObjectName(QStringLiteral("btnReader"));
    m_btnReader->setToolTip(QString::fromUtf16(devices::chiptexts::kReaderButtonHint));
    m_btnReader->setText(QStringLiteral("\u25a3"));
    m_btnReader->setAutoRaise(true);
    m_btnReader->setFocusPolicy(Qt::NoFocus);
    m_btnReader->setFixedSize(24, 22);
    m_btnReader->hide();
    connect(m_btnReader, &QToolButton::clicked, this, &TfrmMain::readerButtonClicked);
    return m_chipReader.get();
}

void TfrmMain::startChipReader()
{
    devices::ChipCardReader *reader = chipReader();
    // The reader button sits left of the bar's buttons; the image button then goes left of it.
    m_btnReader->hide();
    const int left = barButtonsLeft();
    // Vertically centred in the bar: a 30-pixel bar and a 22-pixel button give y = (30 - 22) / 2 =
    // 4.
    m_btnReader->move(left - m_btnReader->width() - kBarButtonGap, (m_bar->height() - m_btnReader->height()) / 2);
    m_btnReader->show();
    reader->start();
    fitBar();
}

void TfrmMain::readerButtonClicked()
{
    // The test dialog works on the window's one shared reader; closeOpenDialogs leaves it open
    // when cards come and go.
    devices::TfrmReader dialog(*chipReader(), m_settings.LanguageId, this);
    framework::ShowVeiled(&dialog, this);
}

} // namespace terminal
