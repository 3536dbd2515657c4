#pragma once

#include "ChipConnection.h"
#include "ChipMemory.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QTimer;

namespace devices {

// The settings the chip reader works with, read from the main window at each event.
struct ChipReaderSettings {
    std::string projectCode;
    int language = 0;
    int cardreadertype = -1;
    int readerNumber = -1;        // ReaderNum; out of range: the first card reader of the make
    long long membershipFee = 0;  // CONTRIBUTION; 0: no membership
    bool balanceOnChip = false;   // club2control
    int organisationId = 0;
};

// The renewal fee booked on the service for a card that is not looked up yet.
struct RenewalFee {
    std::string projectCode;
    long long cardNumber = 0;
    long long chipBalance = 0;
    long long fee = 0;
};

enum class FeeBooking { Booked, NotBooked, Unknown };

// What the chip reader needs from the main window.
class ChipReaderHost {
public:
    virtual ~ChipReaderHost() = default;
    virtual ChipReaderSettings chipSettings() const = 0;
    virtual std::chrono::year_month_day today() const = 0;
    // Status line: red or navy.
    virtual void setStatus(const QString &text, bool red) = 0;
    // A card came: the time-out label hides and every open dialog closes (message dialog,
    // customer search, about, bonus and card-conversion dialogs).
    virtual void prepareForCard() = 0;
    // The main window is slid away (its top below 100 pixels).
    virtual bool slidAway() const = 0;
    virtual void slideBack() = 0;
    // The card was taken out: dialogs closed, screen reset to idle, Save disabled, status
    // cleared, window slid away.
    virtual void cardTakenOut() = 0;
    virtual void lookupCard(const std::string &projectCode, const std::string &cardNumber) = 0;
    // Books the fee as a subtraction from the chip balance, chip card state -1.
    virtual FeeBooking bookRenewalFee(const RenewalFee &fee) = 0;
    virtual void setTransactionHeader(const QString &text) = 0;
    virtual void information(const QString &text) = 0;
    virtual bool question(const QString &text) = 0;
    // The number dialog (digits only); nothing when cancelled.
    virtual std::optional<long long> askNumber(const QString &label) = 0;
    virtual bool cardConversionOpen() const = 0;
    // The main bar's reader button.
    virtual void hideReaderButton() = 0;
    // The chip of this card may hold another balance than the service: kept on record and shown
    // at the card's next insertion or lookup until the staff confirm they checked it.
    virtual void chipMayDiffer(const std::string &projectCode, long long cardNumber) = 0;
};

// The chip card reader of the main window: starting it, the card-inserted sequence with
// membership activation and renewal, and the removed, invalid and error handlers.
class ChipCardReader : public QObject {
    Q_OBJECT

public:
    using ConnectionFactory = std::function<std::unique_ptr<ChipConnection>()>;
    using SecurityCode = std::function<std::string(std::string_view projectCode)>;

    static constexpr int kRestartMs = 1000;

    ChipCardReader(ChipReaderHost &host, ConnectionFactory factory, SecurityCode securityCode,
                   QObject *parent = nullptr);
    ~ChipCardReader() override;

    // At the end of start-up and when the user switches to chip mode.
    void start();
    // Frees the connection (program end, the reader test dialog).
    void release();
    // The reader test dialog hands its connection over; the handlers attach to it.
    void adopt(std::unique_ptr<ChipConnection> connection);

    ChipConnection *connection() const { return m_connection.get(); }
    bool chipPresent() const { return m_chipPresent; }
    bool membershipExpired() const { return m_membershipExpired; }
    long long chipBalance() const { return m_chipBalance; }
    // A new connection as the factory makes it (the test dialog's own).
    std::unique_ptr<ChipConnection> newConnection() const { return m_factory(); }

    // Sends one command (hex) on the connection; the trace masks security codes.
    std::optional<std::string> transmit(std::string_view command);

    // The four handlers.
    void cardInserted();
    void cardRemoved();
    void cardInvalid();
    void error(long code);

Q_SIGNALS:
    // The card-inserted sequence ended (with or without a lookup).
    void cardHandled();

private:
    void attach();
    void handleCard();
    bool renew(const ChipMemory &memory, long long cardNumber, const std::string &cardProject,
               const Membership &membership, bool newCard);
    bool written(const std::string &command);
    bool setBack(const ChipMemory &memory);
    void refuse(const QString &text);

    ChipReaderHost &m_host;
    ConnectionFactory m_factory;
    SecurityCode m_securityCode;
    std::unique_ptr<ChipConnection> m_connection;
    QTimer *m_TimerPCSC = nullptr;
    bool m_chipPresent = false;
    bool m_membershipExpired = false;
    bool m_readerLost = false; // looked for again until it is back
    long long m_chipBalance = 0;
};

} // namespace devices
