#pragma once

// A main window stand-in, settings and card lookups from the reference service, for the panel's
// screen tests and the booking benchmark.

#include <BookingFlow.h>
#include <TransactHost.h>

#include <RunningCentral.h>
#include <TerminalSettings.h>

#include <QString>

#include <memory>
#include <string>

namespace transactions::testing {

// Records what the panel asks of the main window.
class RecordingHost : public TransactHost {
public:
    const terminal::TerminalSettings &settings() const override { return terminalSettings; }
    long long employeeNumber() const override { return 0; }
    int companyListIndex() const override { return 0; }
    bool printReceipts() const override { return false; }
    void setMainStatus(const QString &text, StatusColour colour) override
    {
        status = text;
        statusColour = colour;
    }
    QString mainStatus() const override { return status; }
    MainFields mainFields() const override { return fields; }
    void showBookedBalance(const QString &text) override { fields.balance = text; }
    void setTransactionCount(const QString &text) override { fields.transactionCount = text; }
    void setLastTransaction(const QString &text) override { fields.lastTransaction = text; }
    void setTotalSpent(long long cents, const QString &text) override
    {
        totalSpent = cents;
        fields.totalSum = text;
    }
    void setCardHeader(const QString &text) override { cardHeader = text; }
    void setCredit(const QString &text) override { credit = text; }
    void setAvailablePoints(int points, const std::optional<QString> &) override { availablePoints = points; }
    void hideCompanyList() override {}
    void setDataChanged(bool changed) override { dataChanged = changed; }
    void setCustomerEditMode(bool) override {}
    void hideSaveLinkCancel() override {}
    void hideOnScreenKeyboard() override {}
    void setProductSubtractAvailable(bool) override {}
    void setAmountMode(bool on) override { amountMode = on; }
    void bookingFinished(bool, bool) override { ++finishedBookings; }
    void readNextCard() override { ++cardInputRestarts; }

    terminal::TerminalSettings terminalSettings;
    QString status;
    StatusColour statusColour = StatusColour::Navy;
    MainFields fields;
    long long totalSpent = 0;
    QString cardHeader;
    QString credit;
    int availablePoints = 0;
    bool dataChanged = true;
    bool amountMode = false;
    int finishedBookings = 0;
    int cardInputRestarts = 0;
};

// "€ 12,34" / "12,34": FormatAmount as the customer view writes money.
QString euroAmount(qint64 cents, bool withCurrency);

// The terminal's settings as the service gives them to the terminal `terminalCode` of `projectCode`.
terminal::TerminalSettings settingsFrom(const central::testing::RunningCentral &central, const std::string &projectCode,
                                        const std::string &terminalCode);

// The card as the card service answers for it (balance, type, customer, company, gift type,
// parent card, total spent).
BookingCard lookUpCard(const central::testing::RunningCentral &central, const std::string &projectCode,
                       long long cardNumber);

protocol::Scrambler centralScrambler();

} // namespace transactions::testing
