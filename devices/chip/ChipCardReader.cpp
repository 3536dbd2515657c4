#include "ChipCardReader.h"

#include "ChipCommands.h"
#include "ChipProjectRules.h"
#include "ChipReaderTexts.h"

#include <BookingMessages.h>
#include <calls/ServiceCallWait.h>
#include <Stamps.h>
#include <Trace.h>
#include <sounds/Sounds.h>

#include <QTimer>

#include <utility>

namespace devices {
namespace {

constexpr char16_t kReaderMake[] = u"OMNIKEY CARDMAN";

QString text(const char16_t *t)
{
    return QString::fromUtf16(t);
}

QString dateText(std::chrono::year_month_day day)
{
    return QString::fromStdString(chipDateText(day));
}

std::string padded(long long number)
{
    return protocol::zeroFill(number, 6);
}

// The chip's card number as its six digits show it.
QString chipNumberText(long long number)
{
    return QString::fromStdString(padded(number));
}

} // namespace

std::optional<std::string> transmitHex(ChipConnection *connection, std::string_view command)
{
    const std::optional<ChipBytes> bytes = bytesFromHex(command);
    if (!connection || !bytes)
        return std::nullopt;
    const std::optional<ChipBytes> response = connection->transmit(*bytes);
    if (!response)
        return std::nullopt;
    return hexFromBytes(*response);
}

ChipCardReader::ChipCardReader(ChipReaderHost &host, ConnectionFactory factory, SecurityCode securityCode,
                               QObject *parent)
    : QObject(parent), m_host(host), m_factory(std::move(factory)), m_securityCode(std::move(securityCode))
{
    m_TimerPCSC = new QTimer(this);
    m_TimerPCSC->setObjectName(QStringLiteral("TimerPCSC"));
    m_TimerPCSC->setSingleShot(true);
    m_TimerPCSC->setInterval(kRestartMs);
    connect(m_TimerPCSC, &QTimer::timeout, this, &ChipCardReader::start);
}

ChipCardReader::~ChipCardReader()
{
    release();
}

void ChipCardReader::attach()
{
    ChipConnection *c = m_connection.get();
    connect(c, &ChipConnection::cardInserted, this, &ChipCardReader::cardInserted);
    connect(c, &ChipConnection::cardRemoved, this, &ChipCardReader::cardRemoved);
    connect(c, &ChipConnection::cardInvalid, this, &ChipCardReader::cardInvalid);
    connect(c, &ChipConnection::error, this, &ChipCardReader::error);
}

void ChipCardReader::start()
{
    const ChipReaderSettings s = m_host.chipSettings();
    if (!m_connection) {
        m_connection = m_factory();
        attach();
    }
    const QStringList readers = m_connection->listReaders();
    int firstOfMake = -1;
    for (int i = 0; i < readers.size() && firstOfMake < 0; ++i)
        if (readers.at(i).contains(text(kReaderMake), Qt::CaseInsensitive))
            firstOfMake = i;
    if (firstOfMake < 0) {
        // A reader lost after start-up is looked for until it is back, each time on a fresh
        // connection (one made while the PC/SC service was away never sees it again).
        if (m_readerLost) {
            release();
            m_TimerPCSC->start();
            return;
        }
        if (s.cardreadertype == 2)
            m_host.setStatus(chiptexts::kNoReader.pick(s.language), true);
        m_host.hideReaderButton();
        return;
    }
    const int index = s.readerNumber >= 0 && s.readerNumber < readers.size() ? s.readerNumber : firstOfMake;
    if (!m_connection->chooseReader(index) || !m_connection->startWatching()) {
        protocol::Trace("PCSC: reader " + std::to_string(index) + " could not be watched");
        if (m_readerLost) {
            release();
            m_TimerPCSC->start();
        }
        return;
    }
    if (std::exchange(m_readerLost, false))
        m_host.setStatus(chiptexts::kReaderBack.pick(s.language), false);
}

void ChipCardReader::release()
{
    m_TimerPCSC->stop();
    if (!m_connection)
        return;
    m_connection->disconnect(this);
    m_connection->stop();
    m_connection.reset();
}

void ChipCardReader::adopt(std::unique_ptr<ChipConnection> connection)
{
    release();
    m_connection = std::move(connection);
    if (m_connection)
        attach();
}

std::optional<std::string> ChipCardReader::transmit(std::string_view command)
{
    protocol::Trace("Execute PCSC: " + tracedCommand(command));
    return transmitHex(m_connection.get(), command);
}

void ChipCardReader::refuse(const QString &t)
{
    m_host.setStatus(t, true);
    framework::sounds::play(QStringLiteral("dialog"));
}

void ChipCardReader::cardInserted()
{
    if (framework::deferredUntilServiceCallEnds(this, [this] { cardInserted(); }))
        return;
    if (m_chipPresent)
        return;
    m_host.prepareForCard();
    m_membershipExpired = false;
    m_chipPresent = true;
    if (m_host.slidAway())
        m_host.slideBack();
    handleCard();
    Q_EMIT cardHandled();
}

void ChipCardReader::handleCard()
{
    const ChipReaderSettings s = m_host.chipSettings();
    const ChipProjectRule &rule = chipProjectRule(s.projectCode);
    const bool balanceOnChip = s.balanceOnChip || rule.balanceOnChip;
    m_chipBalance = 0;
    if (!m_connection || !m_connection->connectCard())
        return;
    const std::optional<std::string> read = transmit(kReadMemory);
    const std::optional<ChipMemory> memory = read ? parseChipMemory(*read) : std::nullopt;
    if (!memory)
        return;
    const ChipCard chipCard = chipCardOf(*memory, s.projectCode);

    if (chipCard.foreign) {
        if (chipCard.number == 0) {
            m_host.setStatus(chiptexts::kCardInvalid.pick(s.language), true);
            return;
        }
        m_host.lookupCard(s.projectCode, padded(chipCard.number));
        return;
    }

    const std::chrono::year_month_day today = chipDay(m_host.today());
    Membership membership{false, false, today};
    if (s.membershipFee > 0) {
        membership = membershipOf(memory->expiry, today);
        if (memory->expiry)
            m_host.setStatus(text(chiptexts::kCardWord) + chipNumberText(memory->cardNumber)
                                 + text(chiptexts::kValidUntil) + dateText(*memory->expiry),
                             false);
        m_membershipExpired = membership.expired;
    }

    if (chipCard.legacy) {
        m_chipBalance = chipCard.balance;
        m_host.lookupCard(s.projectCode, padded(chipCard.number));
        return;
    }
    if (!rule.legacyLayout && balanceOnChip)
        m_chipBalance = memory->balanceAfter;

    long long cardNumber = memory->cardNumber;
    const std::string cardProject = memory->projectCode.empty() ? std::string("000000") : memory->projectCode;
    if (cardNumber > 0) {
        if (rule.invalidUpTo > 0 && cardNumber <= rule.invalidUpTo) {
            m_host.setStatus(text(chiptexts::kNotValidHere), true);
            return;
        }
        cardNumber = chipCard.number;
        if (balanceOnChip) {
            if (memory->consistent)
                m_chipBalance = memory->balanceAfter;
            else
                cardNumber = 0;
        }
    }

    const bool renewalDue = membership.expired && m_chipBalance >= s.membershipFee;
    // Only a card of this project gets this project's security code (a wrong code costs one of
    // the card's three tries) and its fee; the lookup refuses any other card.
    const bool ownCard = cardNumber > 0 && memory->projectCode == s.projectCode;
    if (s.membershipFee > 0 && ownCard && (membership.newCard || renewalDue)) {
        if (!renew(*memory, cardNumber, cardProject, membership, membership.newCard))
            return;
    }

    if (m_chipPresent)
        m_host.lookupCard(cardProject, padded(cardNumber));
}

bool ChipCardReader::written(const std::string &command)
{
    const std::optional<std::string> answer = transmit(command);
    return answer && succeeded(*answer);
}

// The fee goes onto the chip before the new date, and the service books it last. Whatever step
// fails, the chip is set back to the card as it was; a chip that cannot be set back is kept on
// record as one that may differ from the service. So an interrupted renewal leaves the old card
// or the renewed card with its fee, never a renewal without one.
bool ChipCardReader::renew(const ChipMemory &memory, long long cardNumber, const std::string &cardProject,
                           const Membership &membership, bool newCard)
{
    const ChipReaderSettings s = m_host.chipSettings();
    if (!newCard && !renewalFits(memory.cardNumber, m_chipBalance, s.membershipFee, cardProject)) {
        refuse(chiptexts::kWriteError.pick(s.language));
        return false;
    }
    const std::optional<std::string> answer = transmit(presentCodeCommand(m_securityCode(s.projectCode)));
    if (!answer || !codeAccepted(*answer)) {
        refuse(transactions::bookingtexts::kCardUnreadable.pick(s.language));
        return false;
    }
    const QString number = chipNumberText(memory.cardNumber);
    if (newCard) {
        if (!written(writeExpiryCommand(activationDate(m_host.today())))) {
            m_host.setStatus(chiptexts::kWriteError.pick(s.language), true);
            return false;
        }
        m_host.information(text(chiptexts::kCardWord) + number + text(chiptexts::kActivated));
        return true;
    }

    const std::chrono::year_month_day until = membership.renewalDate;
    if (!written(renewalBlockCommand(memory.cardNumber, m_chipBalance, s.membershipFee, cardProject))
        || !written(writeExpiryCommand(until))) {
        const bool restored = setBack(memory);
        refuse(chiptexts::kWriteError.pick(s.language)
               + (restored ? QString() : u' ' + transactions::bookingtexts::kChipNotSetBack.pick(s.language)));
        if (!restored)
            m_host.chipMayDiffer(cardProject, cardNumber);
        return false;
    }
    const FeeBooking booked =
        m_host.bookRenewalFee({s.projectCode, cardNumber, m_chipBalance, s.membershipFee});
    if (booked == FeeBooking::NotBooked) {
        const bool restored = setBack(memory);
        refuse(chiptexts::kFeeNotBooked.pick(s.language) + u' '
               + (restored ? chiptexts::kCardSetBack : transactions::bookingtexts::kChipNotSetBack).pick(s.language));
        if (!restored)
            m_host.chipMayDiffer(cardProject, cardNumber);
        return false;
    }
    // The chip holds the balance less the fee; the booking that follows starts from it.
    m_chipBalance -= s.membershipFee;
    // An unknown outcome keeps the chip as written; the booking's own status says so.
    if (booked == FeeBooking::Unknown) {
        m_host.chipMayDiffer(cardProject, cardNumber);
        return true;
    }
    m_host.setTransactionHeader(text(chiptexts::kBalanceHeader) + QString::number(m_chipBalance)
                                + text(chiptexts::kBalanceUnit));
    m_host.setStatus(text(chiptexts::kCardWord) + number + text(chiptexts::kRenewedUntil) + dateText(until), false);
    m_host.information(text(chiptexts::kContributionRenewed) + dateText(until));
    return true;
}

// The chip's balance block and expiry date go back to what they were; false when the chip did
// not take them (pulled out).
bool ChipCardReader::setBack(const ChipMemory &memory)
{
    const ChipBytes previous(memory.bytes.begin() + long(chipaddress::kBlockStart),
                             memory.bytes.begin() + long(chipaddress::kReadLength));
    return written(writeCommand(chipaddress::kBlockStart, previous));
}

void ChipCardReader::cardRemoved()
{
    if (framework::deferredUntilServiceCallEnds(this, [this] { cardRemoved(); }))
        return;
    m_chipPresent = false;
    if (m_connection)
        m_connection->disconnectCard();
    m_host.cardTakenOut();
}

void ChipCardReader::cardInvalid()
{
    if (framework::deferredUntilServiceCallEnds(this, [this] { cardInvalid(); }))
        return;
    const ChipReaderSettings s = m_host.chipSettings();
    const ChipProjectRule &rule = chipProjectRule(s.projectCode);
    if (s.language != 0 || rule.conversionOrganisation < 0 || s.organisationId != rule.conversionOrganisation) {
        m_host.setStatus(chiptexts::kChipInvalid.pick(s.language), true);
        return;
    }
    if (!m_host.question(text(chiptexts::kConvertQuestion)))
        return;
    const std::optional<long long> number = m_host.askNumber(text(chiptexts::kConvertNumberLabel));
    if (!number || *number <= 0 || m_host.cardConversionOpen())
        return;
    m_chipPresent = true;
    m_host.lookupCard(s.projectCode, padded(*number));
}

void ChipCardReader::error(long code)
{
    protocol::Trace("PCSC error " + std::to_string(code));
    // The connection is the sender of this event: it goes once the event is over.
    m_TimerPCSC->stop();
    if (ChipConnection *failed = m_connection.release()) {
        failed->disconnect(this);
        failed->stop();
        failed->deleteLater();
    }
    // Whatever card was in the reader is gone with it: the next insertion is handled.
    m_chipPresent = false;
    // The watch has ended, whatever the code (unplugged, the PC/SC service restarted, no
    // readers): the reader is looked for again until it is back.
    if (!std::exchange(m_readerLost, true))
        m_host.setStatus(chiptexts::kReaderLost.pick(m_host.chipSettings().language), true);
    m_TimerPCSC->start();
}

} // namespace devices
