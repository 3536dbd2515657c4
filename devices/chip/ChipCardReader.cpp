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

namespace devices {
namespace {

constexpr char16_t kReaderMake[] = u"OMNIKEY CARDMAN";
constexpr long long kLegacyNumberLimit = 5000;
constexpr std::uint8_t kMarkerLegacy = 0xDD;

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
        if (s.cardreadertype == 2)
            m_host.setStatus(chiptexts::kNoReader.pick(s.language), true);
        m_host.hideReaderButton();
        return;
    }
    const int index = s.readerNumber >= 0 && s.readerNumber < readers.size() ? s.readerNumber : firstOfMake;
    if (!m_connection->chooseReader(index) || !m_connection->startWatching())
        protocol::Trace("PCSC: reader " + std::to_string(index) + " could not be watched");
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
    if (!m_connection || !m_connection->connectCard())
        return;
    const std::optional<std::string> read = transmit(kReadMemory);
    const std::optional<ChipMemory> memory = read ? parseChipMemory(*read) : std::nullopt;
    if (!memory)
        return;

    if (rule.foreignCardNumbers && memory->projectCode != s.projectCode) {
        if (!memory->foreignCardNumber || *memory->foreignCardNumber == 0) {
            m_host.setStatus(chiptexts::kCardInvalid.pick(s.language), true);
            return;
        }
        m_host.lookupCard(s.projectCode, padded(*memory->foreignCardNumber));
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

    m_chipBalance = 0;
    if (rule.legacyLayout) {
        const bool blockWritten = memory->marker == kMarkerSubtract || memory->marker == kMarkerAdd
            || memory->marker == kMarkerLegacy;
        if (!blockWritten && memory->legacyCardNumber > 0 && memory->legacyCardNumber < kLegacyNumberLimit) {
            m_chipBalance = memory->legacyBalance;
            m_host.lookupCard(s.projectCode, padded(memory->legacyCardNumber));
            return;
        }
    } else if (balanceOnChip) {
        m_chipBalance = memory->balanceAfter;
    }

    long long cardNumber = memory->cardNumber;
    const std::string cardProject = memory->projectCode.empty() ? std::string("000000") : memory->projectCode;
    if (cardNumber > 0) {
        if (rule.invalidUpTo > 0 && cardNumber <= rule.invalidUpTo) {
            m_host.setStatus(text(chiptexts::kNotValidHere), true);
            return;
        }
        if (rule.remapBy > 0 && cardNumber >= rule.remapFrom && cardNumber <= rule.remapTo)
            cardNumber -= rule.remapBy;
        if (memory->projectNumber == 0)
            cardNumber = 0;
        if (balanceOnChip) {
            if (memory->consistent)
                m_chipBalance = memory->balanceAfter;
            else
                cardNumber = 0;
        }
    }

    const bool renewalDue = membership.expired && m_chipBalance >= s.membershipFee;
    if (s.membershipFee > 0 && (membership.newCard || renewalDue)) {
        if (!renew(*memory, cardNumber, cardProject, membership, membership.newCard))
            return;
    }

    if (m_chipPresent)
        m_host.lookupCard(cardProject, padded(cardNumber));
}

bool ChipCardReader::renew(const ChipMemory &memory, long long cardNumber, const std::string &cardProject,
                           const Membership &membership, bool newCard)
{
    const ChipReaderSettings s = m_host.chipSettings();
    const std::optional<std::string> answer = transmit(presentCodeCommand(m_securityCode(s.projectCode)));
    if (!answer || !codeAccepted(*answer)) {
        refuse(transactions::bookingtexts::kCardUnreadable.pick(s.language));
        return false;
    }
    const std::chrono::year_month_day until = newCard ? activationDate(m_host.today()) : membership.renewalDate;
    const std::optional<std::string> written = transmit(writeExpiryCommand(until));
    if (!written || !succeeded(*written)) {
        m_host.setStatus(chiptexts::kWriteError.pick(s.language), true);
        return false;
    }
    const QString number = chipNumberText(memory.cardNumber);
    if (newCard) {
        m_host.information(text(chiptexts::kCardWord) + number + text(chiptexts::kActivated));
        return true;
    }

    const std::optional<std::string> block =
        transmit(renewalBlockCommand(memory.cardNumber, m_chipBalance, s.membershipFee, cardProject));
    if (!block || !succeeded(*block)) {
        m_host.setStatus(chiptexts::kWriteError.pick(s.language), true);
        return false;
    }
    const ChipBytes previousBlock(memory.bytes.begin() + long(chipaddress::kBlockStart), memory.bytes.end());
    const FeeBooking booked =
        m_host.bookRenewalFee({s.projectCode, cardNumber, m_chipBalance, s.membershipFee});
    if (booked == FeeBooking::NotBooked) {
        setBack(previousBlock, memory);
        return false;
    }
    // An unknown outcome keeps the chip as written; the booking's own status says so.
    if (booked == FeeBooking::Unknown)
        return true;
    const long long after = m_chipBalance - s.membershipFee;
    m_host.setTransactionHeader(text(chiptexts::kBalanceHeader) + QString::number(after)
                                + text(chiptexts::kBalanceUnit));
    m_host.setStatus(text(chiptexts::kCardWord) + number + text(chiptexts::kRenewedUntil) + dateText(until), false);
    m_host.information(text(chiptexts::kContributionRenewed) + dateText(until));
    return true;
}

// The fee was not booked: the chip's balance block and expiry date go back to what they were.
void ChipCardReader::setBack(const ChipBytes &previousBlock, const ChipMemory &memory)
{
    const int language = m_host.chipSettings().language;
    const std::optional<std::string> block = transmit(writeCommand(chipaddress::kBlockStart, previousBlock));
    const ChipBytes expiry(memory.bytes.begin() + long(chipaddress::kExpiry),
                           memory.bytes.begin() + long(chipaddress::kExpiry + 3));
    const std::optional<std::string> date = transmit(writeCommand(chipaddress::kExpiry, expiry));
    const bool restored = block && succeeded(*block) && date && succeeded(*date);
    refuse(chiptexts::kFeeNotBooked.pick(language) + u' '
           + (restored ? chiptexts::kCardSetBack : transactions::bookingtexts::kChipNotSetBack).pick(language));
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
    if (code == kNoReadersAvailable)
        m_TimerPCSC->start();
}

} // namespace devices
