#pragma once

#include "BookingRules.h"
#include "CustomerRequests.h"
#include "Database.h"
#include "Employees.h"
#include "MailRequests.h"
#include "PostcodeTable.h"
#include "SearchFilter.h"
#include "Records.h"
#include "Stamps.h"
#include "TokenDecoder.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace central {

// Rules of the service alone, not part of the settings a terminal receives.
struct ServiceRules {
    bool refuseUnregisteredRedemption = false; // code 327
    bool checkTerminalBalance = false;         // code 300; off by default, see README
    long long maxCardTransactionsPerDay = 0;   // code 4501; 0 no limit
};

struct BookingOutcome {
    int refusal = 0; // 0 booked, else a code of Refusal
    long long newBalance = 0;
    long long booked = 0;
};

struct VisitOutcome {
    int refusal = 0;
    long long visitCount = 0;
};

struct TransactionRow {
    long long cardNumber = 0;
    bool add = false;
    long long value = 0;
    long long booked = 0;
    long long balanceBefore = 0;
    long long balanceAfter = 0;
    std::string terminalCode;
    std::string bookedAt;
    std::string note;
};

struct SaveOutcome {
    int refusal = 0; // 0 saved, else a code of CustomerRefusal
    long long customerId = 0;
};

// One row of a customer search: a card of the customer (0 in a search for customers without card).
struct SearchHit {
    long long cardNumber = 0;
    CustomerRecord customer;
};

struct SearchResult {
    long long count = 0;         // every row that matches
    std::vector<SearchHit> hits; // the rows, when there are no more than the limit
};

enum class SearchScope {
    CardsOfProject,        // cards of the project whose customer matches
    CustomersWithoutCard,  // customers of the project that have no card yet
};

struct LinkOutcome {
    int refusal = 0;
    long long cardNumber = 0;
};

struct MergeOutcome {
    int refusal = 0;
    long long newBalance = 0; // of the new card
};

// Gift card conversion, card transfer and vouchers (StoreGiftCards.cpp, StoreVouchers.cpp).
struct ConversionOutcome {
    int refusal = 0; // 0 converted, else a code of Refusal
    long long newBalance = 0;
};

// The transfer codes the terminal names (0 done).
namespace TransferCode {
inline constexpr int kDone = 0;
inline constexpr int kCommunication = 1;     // request unreadable, checksum wrong, terminal unknown
inline constexpr int kAlreadyTransferred = 5; // the old card went to another card before
inline constexpr int kNewCardLinked = 8;     // the new card is in use already
inline constexpr int kBlocked = 9;
inline constexpr int kOldCardNotFound = 10;
inline constexpr int kNewCardUnknown = 11;
} // namespace TransferCode

struct TransferOrder {
    std::string projectCode;
    std::string terminalCode;
    long long oldCard = 0;
    long long newCard = 0;
    std::optional<long long> balance; // the partner programme's transfer sets the new card's balance
};

struct VoucherRecord {
    long long number = 0;
    std::string projectCode;
    std::string code;         // the 14-character code printed on the voucher
    std::string page;         // HTML
    long long points = 0;
    long long cardNumber = 0; // the card the points go to, 0 none
    long long validTerminal = -1; // the terminal number it is valid at, -1 everywhere
    std::string redeemedAt;   // "yyyy-mm-dd hh:nn:ss", empty while unused
};

enum class RedeemStatus { AlreadyUsed = 1, WrongLocation = 2, Redeemed = 3 };
struct RedeemOutcome {
    RedeemStatus status = RedeemStatus::WrongLocation;
    std::string value; // points, or the date of the first redemption
};

struct ErrorReportRow {
    std::string receivedAt;
    std::string remote;
    std::string project;
    std::string program;
    std::string error;
};

// One mail of the outbox and where its delivery stands ("queued", "sent", "failed").
struct OutboxRow {
    long long id = 0;
    OutgoingMail mail;
    std::string status;
    std::string lastError;
};

// Everything the service keeps, in one SQLite file (the default) or a PostgreSQL database. One
// Store is one connection; use one per thread (StorePool hands them out). Every method throws
// StoreError when the database fails (StoreUnavailable when it cannot be reached).
class Store {
public:
    // A SQLite file, or a PostgreSQL URI or conninfo.
    explicit Store(const std::string &target);

    // SQLite: creates missing tables and switches the file to WAL. PostgreSQL: applies the
    // schema steps the database lacks (Migrations.h). Safe to run on every start.
    void createSchema();
    Dialect dialect() const { return m_db.dialect(); }
    // The connection was lost; StorePool drops it.
    bool broken() const { return m_db.broken(); }
    // One cheap round trip to the database; throws when it fails.
    void ping();

    // Set-up: demo data, tests, an operator's scripts.
    // Runs `work` in one write transaction (a savepoint when one is open already); an exception
    // rolls everything of it back and is rethrown.
    void transact(const std::function<void()> &work);
    bool inTransaction() const { return m_db.inTransaction(); }
    bool hasProjects();
    void addProject(std::string_view code, std::string_view name, int settingsVersion, const ServiceRules &rules);
    void setServiceRules(std::string_view project, const ServiceRules &rules);
    // Sets one settings key of a project (replacing its value, or appending it at the end).
    void setProjectSetting(std::string_view project, std::string_view key, std::string_view value);
    void addTerminal(std::string_view code, std::string_view project, std::string_view name);
    long long addCustomer(const CustomerRecord &customer); // the new id (the record's id when above 0)
    void addCard(const CardRecord &card);

    // Settings service.
    bool terminalBelongsTo(std::string_view terminal, std::string_view project);
    std::optional<int> settingsVersion(std::string_view project);
    std::vector<Setting> projectSettings(std::string_view project);
    std::optional<std::string> projectSetting(std::string_view project, std::string_view key);
    void recordSettingsCall(std::string_view terminal, std::string_view programVersion, std::string_view lines,
                            const protocol::Timestamp &now);
    std::optional<std::string> storedSettingsLines(std::string_view terminal);

    // Card service. `year` counts the visits of CARDYEARVISITS.
    std::optional<CardView> cardByNumber(long long cardNumber, int year);
    // The card whose stored code is `code`; a card of `preferredProject` wins over others.
    std::optional<CardView> cardByCode(std::string_view code, std::string_view preferredProject, int year);
    std::optional<CardRecord> card(long long cardNumber);

    // Booking and visit services: each runs in one write transaction. A booking whose request
    // token was booked before answers with that booking's result and changes nothing.
    BookingOutcome book(const BookingBlock &block, std::string_view requestToken, const protocol::Timestamp &now);
    VisitOutcome registerVisit(const BookingBlock &block, const protocol::Timestamp &now);
    std::vector<TransactionRow> transactions(long long cardNumber);

    // Customer save: a new customer for a card without one, or the card's own customer changed.
    // The card is the natural key: a new-customer save for a card that has its customer already
    // (the same save sent again) changes that customer instead of adding a second one.
    SaveOutcome saveCustomer(std::string_view project, const CustomerSave &save);
    std::optional<CustomerRecord> customer(long long id);

    // Counts the rows of every three-character piece of the search index, for the choice of the
    // pieces that narrow a search most. Runs at start (createSchema); a search never waits for it.
    void refreshSearchStatistics();

    // Postcode table: the range of house numbers that holds `houseNumber`.
    std::optional<PostcodeRange> postcodeAddress(std::string_view postcode, long long houseNumber);
    // Replaces the whole table (run inside transact() to load it in one transaction).
    void replacePostcodes(const std::vector<PostcodeRange> &ranges);

    // Customer search. Conditions are ANDed; "contains" compares without regard to case.
    SearchResult searchCustomers(std::string_view project, const std::vector<SearchCondition> &conditions,
                                 SearchScope scope, std::size_t limit);
    // The query plan of such a search (EXPLAIN QUERY PLAN, one line a step), to check that it
    // uses the indexes.
    std::vector<std::string> searchPlan(const std::vector<SearchCondition> &conditions, SearchScope scope);
    // Linking a card without customer to a customer without card; the first of `pairs` (card,
    // customer) that names both. The same link made again changes nothing.
    LinkOutcome linkCard(std::string_view project, const std::vector<std::pair<long long, long long>> &pairs);
    // Moves the old card's balance onto the new card and blocks the old card, in one transaction.
    // The same merge made again moves nothing and answers the new card's balance.
    MergeOutcome mergeBalances(std::string_view project, const std::vector<std::pair<long long, long long>> &pairs,
                               const protocol::Timestamp &now);

    // Gift card conversion (StoreGiftCards.cpp): a used gift card becomes a loyalty card. The same
    // request sent again answers as the first and changes nothing.
    ConversionOutcome convertGiftCard(const BookingBlock &block, std::string_view requestToken,
                                      const protocol::Timestamp &now);
    // Moves the old card's account (customer, balance, counters) to the new card and blocks the
    // old card; a TransferCode. The same transfer made again changes nothing and answers done.
    int transferCard(const TransferOrder &order, const protocol::Timestamp &now);

    // Vouchers (StoreVouchers.cpp).
    void addVoucher(const VoucherRecord &voucher);
    std::vector<VoucherRecord> vouchersOf(std::string_view project);
    std::optional<VoucherRecord> voucher(long long number);
    // Redeems once: the points go to the voucher's card; a second redemption answers the date
    // of the first and books nothing.
    RedeemOutcome redeemVoucher(long long number, long long terminalNumber, const protocol::Timestamp &now);

    // Error-log service; keeps the newest kMaxErrorReports records.
    void recordErrorReport(std::string_view project, std::string_view program, std::string_view error,
                           std::string_view remote, const protocol::Timestamp &now);
    std::vector<ErrorReportRow> errorReports();

    // Mail outbox (StoreMail.cpp): every accepted mail, queued until the relay took it or refused it.
    long long queueMail(const OutgoingMail &mail, const protocol::Timestamp &now);
    std::vector<OutboxRow> mailOutbox(std::string_view status = {}); // all rows when status is empty
    void settleMail(long long id, bool delivered, std::string_view error, const protocol::Timestamp &now);
    // Takes a queued mail for delivery ("sending"); false when another instance took it first.
    bool claimMail(long long id);

    // Employee service (StoreEmployees.cpp).
    void addEmployee(const EmployeeRecord &employee);
    std::optional<EmployeeRecord> employee(std::string_view project, long long number);

    static constexpr long long kMaxErrorReports = 1000;
    static constexpr std::size_t kMaxErrorTextLength = 4000;

private:
    void createEmployeeSchema();
    void createMailSchema();
    void createGiftCardSchema();
    void createCustomerSchema();
    // Keeps the folded copy of the searchable texts in step with the customer row.
    void indexForSearch(long long id, const CustomerRecord &customer);
    void updateCustomer(long long id, const CustomerSave &save);
    std::vector<std::string> rarestPieces(const char *indexColumn, const std::string &folded);
    CardView viewOf(CardRecord card, int year);
    BookingPolicy policyFor(std::string_view project);
    // The refusal for a block whose project, terminal or card is not right, else 0.
    int checkBlockCard(const BookingBlock &block, std::optional<CardRecord> &card);

    Database m_db;
};

} // namespace central
