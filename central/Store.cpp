/*
 * Keeps the service's database of projects, project settings, terminals, customers, cards,
 * transactions, visits and reported errors through one handle, m_db, whose dialect decides how
 * createSchema builds the tables. Card and customer rows are read through fixed column lists whose
 * order the read and insert functions depend on. A booking runs in one transaction: check whether
 * the request token was already seen, check the terminal and card, gather the project's policy,
 * let decideBooking decide, then update the card and append a transaction row. Visits follow the
 * same pattern with a per-day rule. Error reports are kept in a table capped at a fixed count.
 */
#include "Store.h"

#include "Dates.h"
#include "IniFile.h"
#include "Migrations.h"
#include "ReplyList.h"
#include "TokenForms.h"

namespace central {
namespace {

// Used only on SQLite; PostgreSQL gets its tables from migratePostgres. request_token UNIQUE lets
// a repeated booking be recognized, UNIQUE (card_number, visit_date) allows one visit per card per
// day, and key COLLATE NOCASE makes settings keys that differ only in case the same key.
// customers.id is an INTEGER PRIMARY KEY, so a NULL id is given SQLite's next rowid.
constexpr const char *kSchema = R"sql(
CREATE TABLE IF NOT EXISTS projects (
  code TEXT PRIMARY KEY,
  name TEXT NOT NULL DEFAULT '',
  settings_version INTEGER NOT NULL DEFAULT 1,
  refuse_unregistered_redemption INTEGER NOT NULL DEFAULT 0,
  check_terminal_balance INTEGER NOT NULL DEFAULT 0,
  max_card_transactions_per_day INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS project_settings (
  project TEXT NOT NULL REFERENCES projects(code),
  position INTEGER NOT NULL,
  key TEXT NOT NULL COLLATE NOCASE,
  value TEXT NOT NULL,
  PRIMARY KEY (project, key)
);
CREATE TABLE IF NOT EXISTS terminals (
  code TEXT PRIMARY KEY,
  project TEXT NOT NULL REFERENCES projects(code),
  name TEXT NOT NULL DEFAULT '',
  program_version TEXT NOT NULL DEFAULT '',
  last_settings_at TEXT NOT NULL DEFAULT '',
  settings_lines TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS customers (
  id INTEGER PRIMARY KEY,
  organization_id INTEGER NOT NULL DEFAULT 0,
  category_id INTEGER NOT NULL DEFAULT 0,
  name TEXT NOT NULL DEFAULT '', first_letters TEXT NOT NULL DEFAULT '', name_add TEXT NOT NULL DEFAULT '',
  first_name TEXT NOT NULL DEFAULT '', gender_id INTEGER NOT NULL DEFAULT 0, birth_date TEXT NOT NULL DEFAULT '',
  street TEXT NOT NULL DEFAULT '', street_nbr TEXT NOT NULL DEFAULT '', street_nbr_add TEXT NOT NULL DEFAULT '',
  postcode TEXT NOT NULL DEFAULT '', city TEXT NOT NULL DEFAULT '', province TEXT NOT NULL DEFAULT '',
  country TEXT NOT NULL DEFAULT '', phone TEXT NOT NULL DEFAULT '', mobile TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '', mailing INTEGER NOT NULL DEFAULT 0, reference TEXT NOT NULL DEFAULT '',
  points_per_unit INTEGER NOT NULL DEFAULT 0, company_id INTEGER NOT NULL DEFAULT 0, info TEXT NOT NULL DEFAULT '',
  extra1 TEXT NOT NULL DEFAULT '', extra2 TEXT NOT NULL DEFAULT '', extra3 TEXT NOT NULL DEFAULT '',
  extra4 TEXT NOT NULL DEFAULT '', extra5 TEXT NOT NULL DEFAULT '', extra6 TEXT NOT NULL DEFAULT '',
  extra7 TEXT NOT NULL DEFAULT '', extra8 TEXT NOT NULL DEFAULT '',
  vehicle_price TEXT NOT NULL DEFAULT '', vehicle_exchange_price TEXT NOT NULL DEFAULT '', co2 TEXT NOT NULL DEFAULT '',
  project TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS cards (
  card_number INTEGER PRIMARY KEY,
  project TEXT NOT NULL REFERENCES projects(code),
  card_code TEXT NOT NULL DEFAULT '',
  card_type INTEGER NOT NULL DEFAULT 1,
  organization_id INTEGER NOT NULL DEFAULT 0,
  customer_id INTEGER NOT NULL DEFAULT 0,
  company_card INTEGER NOT NULL DEFAULT -1,
  gift_card_type INTEGER NOT NULL DEFAULT 0,
  expiry_date TEXT NOT NULL DEFAULT '',
  blacklisted INTEGER NOT NULL DEFAULT 0,
  balance INTEGER NOT NULL DEFAULT 0,
  transaction_count INTEGER NOT NULL DEFAULT 0,
  visit_counter INTEGER NOT NULL DEFAULT 0,
  last_visit_date TEXT NOT NULL DEFAULT '',
  mcard INTEGER NOT NULL DEFAULT 0,
  first_transaction_date TEXT NOT NULL DEFAULT '',
  last_transaction_date TEXT NOT NULL DEFAULT '',
  total_sum INTEGER NOT NULL DEFAULT 0,
  referral_id INTEGER NOT NULL DEFAULT 0,
  parent_card_number INTEGER NOT NULL DEFAULT 0,
  card_note TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS cards_by_code ON cards(card_code);
CREATE INDEX IF NOT EXISTS cards_by_customer ON cards(customer_id);
CREATE TABLE IF NOT EXISTS transactions (
  id INTEGER PRIMARY KEY,
  card_number INTEGER NOT NULL REFERENCES cards(card_number),
  project TEXT NOT NULL,
  terminal TEXT NOT NULL,
  direction INTEGER NOT NULL,
  value INTEGER NOT NULL,
  booked INTEGER NOT NULL,
  balance_before INTEGER NOT NULL,
  balance_after INTEGER NOT NULL,
  employee INTEGER NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  booked_at TEXT NOT NULL,
  request_token TEXT NOT NULL UNIQUE
);
CREATE INDEX IF NOT EXISTS transactions_by_card ON transactions(card_number, booked_at);
CREATE TABLE IF NOT EXISTS visits (
  id INTEGER PRIMARY KEY,
  card_number INTEGER NOT NULL REFERENCES cards(card_number),
  terminal TEXT NOT NULL,
  visit_date TEXT NOT NULL,
  visited_at TEXT NOT NULL,
  UNIQUE (card_number, visit_date)
);
CREATE TABLE IF NOT EXISTS error_log (
  id INTEGER PRIMARY KEY,
  received_at TEXT NOT NULL,
  remote TEXT NOT NULL DEFAULT '',
  project TEXT NOT NULL DEFAULT '',
  program TEXT NOT NULL DEFAULT '',
  error TEXT NOT NULL DEFAULT ''
);
)sql";

// The order matters: readCard reads these columns by position 0..20, and addCard binds ?1..?21 in
// the same order.
constexpr std::string_view kCardColumns =
    "card_number, project, card_code, card_type, organization_id, customer_id, company_card, gift_card_type, "
    "expiry_date, blacklisted, balance, transaction_count, visit_counter, last_visit_date, mcard, "
    "first_transaction_date, last_transaction_date, total_sum, referral_id, parent_card_number, card_note";

// The order matters: readCustomer reads these columns by position 0..35, and addCustomer binds
// ?1..?36 in the same order.
constexpr std::string_view kCustomerColumns =
    "id, organization_id, category_id, name, first_letters, name_add, first_name, gender_id, birth_date, street, "
    "street_nbr, street_nbr_add, postcode, city, province, country, phone, mobile, email, mailing, reference, "
    "points_per_unit, company_id, info, extra1, extra2, extra3, extra4, extra5, extra6, extra7, extra8, "
    "vehicle_price, vehicle_exchange_price, co2, project";

// Narrows a stored integer for the record fields that are kept as int.
int asInt(long long v)
{
    return static_cast<int>(v);
}

CardRecord readCard(const Statement &s)
{
    CardRecord c;
    c.cardNumber = s.integer(0);
    c.projectCode = s.text(1);
    c.cardCode = s.text(2);
    c.cardType = asInt(s.integer(3));
    c.organizationId = asInt(s.integer(4));
    c.customerId = s.integer(5);
    c.companyCard = asInt(s.integer(6));
    c.giftCardType = asInt(s.integer(7));
    c.expiryDate = s.text(8);
    c.blacklisted = s.integer(9) != 0;
    c.balance = s.integer(10);
    c.transactionCount = s.integer(11);
    c.visitCounter = s.integer(12);
    c.lastVisitDate = s.text(13);
    c.mcard = s.integer(14);
    c.firstTransactionDate = s.text(15);
    c.lastTransactionDate = s.text(16);
    c.totalSum = s.integer(17);
    c.referralId = s.integer(18);
    c.parentCardNumber = s.integer(19);
    c.cardNote = s.text(20);
    return c;
}

CustomerRecord readCustomer(const Statement &s)
{
    CustomerRecord c;
    c.id = s.integer(0);
    c.organizationId = asInt(s.integer(1));
    c.categoryId = asInt(s.integer(2));
    c.name = s.text(3);
    c.firstLetters = s.text(4);
    c.nameAdd = s.text(5);
    c.firstName = s.text(6);
    c.genderId = asInt(s.integer(7));
    c.birthDate = s.text(8);
    c.street = s.text(9);
    c.streetNumber = s.text(10);
    c.streetNumberAdd = s.text(11);
    c.postcode = s.text(12);
    c.city = s.text(13);
    c.province = s.text(14);
    c.country = s.text(15);
    c.phone = s.text(16);
    c.mobile = s.text(17);
    c.email = s.text(18);
    c.mailing = s.integer(19) != 0;
    c.reference = s.text(20);
    c.pointsPerUnit = asInt(s.integer(21));
    c.companyId = asInt(s.integer(22));
    c.info = s.text(23);
    // Columns extra1..extra8 sit at positions 24..31.
    for (int i = 0; i < 8; ++i)
        c.extraFields[static_cast<std::size_t>(i)] = s.text(24 + i);
    c.vehiclePrice = s.text(32);
    c.vehicleExchangePrice = s.text(33);
    c.co2 = s.text(34);
    c.projectCode = s.text(35);
    return c;
}

// Joins a statement's head, one of the column lists above, and its tail.
std::string sql(std::string_view head, std::string_view columns, std::string_view tail)
{
    std::string text(head);
    text += columns;
    text += tail;
    return text;
}

} // namespace

Store::Store(const std::string &path) : m_db(path) {}

void Store::createSchema()
{
    // The SQLite-only steps (WAL journal, kSchema and the other schema parts) are skipped for
    // PostgreSQL, which has its own migration.
    if (m_db.dialect() == Dialect::Postgres) {
        migratePostgres(m_db);
        return;
    }
    m_db.exec("PRAGMA journal_mode = WAL");
    m_db.exec(kSchema);
    createEmployeeSchema();
    createCustomerSchema();
    createMailSchema();
    createGiftCardSchema();
}

// Commit is reached only when work returns normally.
void Store::transact(const std::function<void()> &work)
{
    Transaction transaction(m_db);
    work();
    transaction.commit();
}

void Store::ping()
{
    m_db.prepare("SELECT 1").run();
}

bool Store::hasProjects()
{
    auto s = m_db.prepare("SELECT 1 FROM projects LIMIT 1");
    return s.step();
}

// INSERT OR IGNORE keeps an existing project's name and settings version, but setServiceRules
// still overwrites its rules.
void Store::addProject(std::string_view code, std::string_view name, int settingsVersion, const ServiceRules &rules)
{
    m_db.prepare("INSERT OR IGNORE INTO projects (code, name, settings_version) VALUES (?1, ?2, ?3)")
        .bind(1, code)
        .bind(2, name)
        .bind(3, settingsVersion)
        .run();
    setServiceRules(code, rules);
}

void Store::setServiceRules(std::string_view project, const ServiceRules &rules)
{
    m_db.prepare("UPDATE projects SET refuse_unregistered_redemption = ?2, check_terminal_balance = ?3, "
                 "max_card_transactions_per_day = ?4 WHERE code = ?1")
        .bind(1, project)
        .bind(2, rules.refuseUnregisteredRedemption ? 1LL : 0LL)
        .bind(3, rules.checkTerminalBalance ? 1LL : 0LL)
        .bind(4, rules.maxCardTransactionsPerDay)
        .run();
}

void Store::setProjectSetting(std::string_view project, std::string_view key, std::string_view value)
{
    // A new key takes the project's next position (one past the current maximum, 1 for the first
    // key). An existing key only has its value replaced and keeps its position. For example, with
    // A at 1 and B at 2, a new C goes to 3, while setting A again leaves it at 1.
    m_db.prepare("INSERT INTO project_settings (project, position, key, value) VALUES (?1, "
                 "(SELECT COALESCE(MAX(position), 0) + 1 FROM project_settings WHERE project = ?1), ?2, ?3) "
                 "ON CONFLICT (project, key) DO UPDATE SET value = excluded.value")
        .bind(1, project)
        .bind(2, key)
        .bind(3, value)
        .run();
}

void Store::addTerminal(std::string_view code, std::string_view project, std::string_view name)
{
    m_db.prepare("INSERT OR IGNORE INTO terminals (code, project, name) VALUES (?1, ?2, ?3)")
        .bind(1, code)
        .bind(2, project)
        .bind(3, name)
        .run();
}

long long Store::addCustomer(const CustomerRecord &c)
{
    auto s = m_db.prepare(sql("INSERT INTO customers (", kCustomerColumns,
                              ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
                              "?18, ?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28, ?29, ?30, ?31, ?32, ?33, ?34, "
                              "?35, ?36)"));
    // When id is 0 or less, ?1 stays unbound, which SQLite treats as NULL, so a new id is assigned
    // and then read back with lastInsertId.
    if (c.id > 0)
        s.bind(1, c.id);
    s.bind(2, c.organizationId).bind(3, c.categoryId).bind(4, c.name).bind(5, c.firstLetters).bind(6, c.nameAdd);
    s.bind(7, c.firstName).bind(8, c.genderId).bind(9, c.birthDate).bind(10, c.street).bind(11, c.streetNumber);
    s.bind(12, c.streetNumberAdd).bind(13, c.postcode).bind(14, c.city).bind(15, c.province).bind(16, c.country);
    s.bind(17, c.phone).bind(18, c.mobile).bind(19, c.email).bind(20, c.mailing ? 1LL : 0LL).bind(21, c.reference);
    s.bind(22, c.pointsPerUnit).bind(23, c.companyId).bind(24, c.info);
    for (int i = 0; i < 8; ++i) {
        const auto index = static_cast<std::size_t>(i);
        // Any extra field that extraFields lacks is stored as an empty string.
        s.bind(25 + i, index < c.extraFields.size() ? c.extraFields[index] : std::string());
    }
    s.bind(33, c.vehiclePrice).bind(34, c.vehicleExchangePrice).bind(35, c.co2).bind(36, c.projectCode);
    s.run();
    const long long id = c.id > 0 ? c.id : m_db.lastInsertId();
    // Runs after the insert so the search index gets the row's final id.
    indexForSearch(id, c);
    return id;
}

void Store::addCard(const CardRecord &c)
{
    auto s = m_db.prepare(sql("INSERT INTO cards (", kCardColumns,
                              ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
                              "?18, ?19, ?20, ?21)"));
    s.bind(1, c.cardNumber).bind(2, c.projectCode).bind(3, c.cardCode).bind(4, c.cardType);
    s.bind(5, c.organizationId).bind(6, c.customerId).bind(7, c.companyCard).bind(8, c.giftCardType);
    s.bind(9, c.expiryDate).bind(10, c.blacklisted ? 1LL : 0LL).bind(11, c.balance).bind(12, c.transactionCount);
    s.bind(13, c.visitCounter).bind(14, c.lastVisitDate).bind(15, c.mcard).bind(16, c.firstTransactionDate);
    s.bind(17, c.lastTransactionDate).bind(18, c.totalSum).bind(19, c.referralId).bind(20, c.parentCardNumber);
    s.bind(21, c.cardNote);
    s.run();
}

bool Store::terminalBelongsTo(std::string_view terminal, std::string_view project)
{
    auto s = m_db.prepare("SELECT 1 FROM terminals WHERE code = ?1 AND project = ?2");
    s.bind(1, terminal).bind(2, project);
    return s.step();
}

std::optional<int> Store::settingsVersion(std::string_view project)
{
    auto s = m_db.prepare("SELECT settings_version FROM projects WHERE code = ?1");
    s.bind(1, project);
    if (!s.step())
        return std::nullopt;
    return asInt(s.integer(0));
}

std::vector<Setting> Store::projectSettings(std::string_view project)
{
    // Ordered by position, so settings come back in the order their keys were first stored.
    auto s = m_db.prepare("SELECT key, value FROM project_settings WHERE project = ?1 ORDER BY position");
    s.bind(1, project);
    std::vector<Setting> settings;
    while (s.step())
        settings.emplace_back(s.text(0), s.text(1));
    return settings;
}

std::optional<std::string> Store::projectSetting(std::string_view project, std::string_view key)
{
    auto s = m_db.prepare("SELECT value FROM project_settings WHERE project = ?1 AND key = ?2");
    s.bind(1, project).bind(2, key);
    if (!s.step())
        return std::nullopt;
    return s.text(0);
}

void Store::recordSettingsCall(std::string_view terminal, std::string_view programVersion, std::string_view lines,
                               const protocol::Timestamp &now)
{
    // An unknown terminal matches no row, and nothing is recorded.
    m_db.prepare("UPDATE terminals SET program_version = ?2, last_settings_at = ?3, settings_lines = ?4 "
                 "WHERE code = ?1")
        .bind(1, terminal)
        .bind(2, programVersion)
        .bind(3, isoDateTime(now))
        .bind(4, lines)
        .run();
}

std::optional<std::string> Store::storedSettingsLines(std::string_view terminal)
{
    auto s = m_db.prepare("SELECT settings_lines FROM terminals WHERE code = ?1");
    s.bind(1, terminal);
    if (!s.step())
        return std::nullopt;
    return s.text(0);
}

std::optional<CardRecord> Store::card(long long cardNumber)
{
    // The dialect's m_db.rowLock() text is appended to the query. This lookup also serves book and
    // registerVisit through checkBlockCard.
    auto s = m_db.prepare(sql("SELECT ", kCardColumns, " FROM cards WHERE card_number = ?1") + m_db.rowLock());
    s.bind(1, cardNumber);
    if (!s.step())
        return std::nullopt;
    return readCard(s);
}

std::optional<CustomerRecord> Store::customer(long long id)
{
    auto s = m_db.prepare(sql("SELECT ", kCustomerColumns, " FROM customers WHERE id = ?1") + m_db.rowLock());
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return readCustomer(s);
}

// Builds the card's view: its customer if it has one, the parent card holder's name joined from
// first name, name addition and name, and the number of visits in the given year.
CardView Store::viewOf(CardRecord card, int year)
{
    CardView view;
    if (card.customerId > 0)
        view.customer = customer(card.customerId);
    if (card.parentCardNumber > 0) {
        auto s = m_db.prepare("SELECT TRIM(c.first_name || ' ' || c.name_add || ' ' || c.name) FROM cards p "
                              "JOIN customers c ON c.id = p.customer_id WHERE p.card_number = ?1");
        s.bind(1, card.parentCardNumber);
        if (s.step())
            view.parentHolderName = s.text(0);
    }
    // Matches the first four characters of visit_date against the year zero-filled to four digits,
    // the form isoDate stores.
    auto visits = m_db.prepare("SELECT COUNT(*) FROM visits WHERE card_number = ?1 AND substr(visit_date, 1, 4) = ?2");
    visits.bind(1, card.cardNumber).bind(2, protocol::zeroFill(year, 4));
    view.yearVisits = visits.step() ? visits.integer(0) : 0;
    view.card = std::move(card);
    return view;
}

std::optional<CardView> Store::cardByNumber(long long cardNumber, int year)
{
    auto found = card(cardNumber);
    if (!found)
        return std::nullopt;
    return viewOf(std::move(*found), year);
}

std::optional<CardView> Store::cardByCode(std::string_view code, std::string_view preferredProject, int year)
{
    // An empty code or kNoCardCode means no card was presented, so no query is run.
    if (code.empty() || code == protocol::kNoCardCode)
        return std::nullopt;
    // Rows from the preferred project sort first, then by lowest card number. If a code exists as
    // card 50 in P and card 10 in Q, preferring P gives 50 and preferring any other project gives
    // 10.
    auto s = m_db.prepare(sql("SELECT ", kCardColumns,
                              " FROM cards WHERE card_code = ?1 ORDER BY project = ?2 DESC, card_number LIMIT 1"));
    s.bind(1, code).bind(2, preferredProject);
    if (!s.step())
        return std::nullopt;
    return viewOf(readCard(s), year);
}

BookingPolicy Store::policyFor(std::string_view project)
{
    // The project's settings are read once; keys match without regard to case, as stored.
    const std::vector<Setting> settings = projectSettings(project);
    // The first setting whose name matches wins. toIntDefault gives the fallback for a value that
    // does not parse.
    const auto number = [&](std::string_view key, int fallback) {
        for (const auto &[name, value] : settings)
            if (protocol::equalsIgnoringCase(name, key))
                return protocol::toIntDefault(value, fallback);
        return fallback;
    };
    BookingPolicy policy;
    policy.currencyDisplay = number("CurrencyDisplay", 0) == 1;
    policy.requiredBalance = number("requiredbalance", 0);
    policy.allowedUnregisteredTransactions = number("allowedunregtrans", 1);
    policy.giftCardOrganisationRequired = number("GIFTCARDORGREQ", 0) == 1;
    policy.canReuseGiftCard = number("SW_CANREUSEGIFTCARD", 0) == 1;
    policy.terminalOrganisationId = number("organizationid", 0);
    policy.referralPercentage = int(number("REFERRALPERCENTAGE", 0));

    auto s = m_db.prepare("SELECT refuse_unregistered_redemption, check_terminal_balance, "
                          "max_card_transactions_per_day FROM projects WHERE code = ?1");
    s.bind(1, project);
    // For an unknown project the three rules keep BookingPolicy's defaults.
    if (s.step()) {
        policy.refuseUnregisteredRedemption = s.integer(0) != 0;
        policy.checkTerminalBalance = s.integer(1) != 0;
        policy.maxCardTransactionsPerDay = s.integer(2);
    }
    return policy;
}

// Returns 0 and fills found when the terminal belongs to the block's project and the card exists
// in that project; otherwise returns the refusal. The terminal is checked first, so a foreign
// terminal gets kSettings even for an unknown card.
int Store::checkBlockCard(const BookingBlock &block, std::optional<CardRecord> &found)
{
    if (!terminalBelongsTo(block.terminalCode, block.projectCode))
        return Refusal::kSettings;
    found = card(block.cardNumber);
    if (!found)
        return Refusal::kUnknownCard;
    if (found->projectCode != block.projectCode)
        return Refusal::kOtherProject;
    return 0;
}

BookingOutcome Store::book(const BookingBlock &block, std::string_view requestToken, const protocol::Timestamp &now)
{
    Transaction transaction(m_db);
    // The token is locked inside the transaction before the replay check, so both the check and
    // the final insert come after the lock.
    m_db.lockKey(requestToken);
    {
        auto replay = m_db.prepare("SELECT balance_after, booked FROM transactions WHERE request_token = ?1");
        replay.bind(1, requestToken);
        // A token that was already booked returns the stored result, with no refusal and without
        // running the checks again.
        if (replay.step())
            return {0, replay.integer(0), replay.integer(1)};
    }
    std::optional<CardRecord> found;
    if (const int refusal = checkBlockCard(block, found))
        return {refusal, 0, 0};

    const std::string today = isoDate(now);
    const BookingPolicy policy = policyFor(block.projectCode);
    long long transactionsToday = 0;
    // The count is skipped when there is no daily limit. It covers only this card at this
    // terminal, and compares text: a booked_at that begins with today's date sorts at or after it.
    if (policy.maxCardTransactionsPerDay > 0) {
        auto counted = m_db.prepare("SELECT COUNT(*) FROM transactions WHERE card_number = ?1 AND terminal = ?2 "
                                    "AND booked_at >= ?3");
        counted.bind(1, block.cardNumber).bind(2, block.terminalCode).bind(3, today);
        transactionsToday = counted.step() ? counted.integer(0) : 0;
    }

    const BookingDecision decision = decideBooking(block, *found, policy, today, transactionsToday);
    if (!decision.accepted())
        return {decision.refusal, 0, 0};

    // first_transaction_date is set only while it is still empty; total_sum grows by
    // decision.totalSumAdded.
    m_db.prepare("UPDATE cards SET balance = ?2, transaction_count = transaction_count + 1, "
                 "last_transaction_date = ?3, "
                 "first_transaction_date = CASE WHEN first_transaction_date = '' THEN ?3 ELSE first_transaction_date END, "
                 "total_sum = total_sum + ?4 WHERE card_number = ?1")
        .bind(1, block.cardNumber)
        .bind(2, decision.newBalance)
        .bind(3, today)
        .bind(4, decision.totalSumAdded)
        .run();
    // balance_before comes from found, read before the update, and direction is 1 for an add.
    m_db.prepare("INSERT INTO transactions (card_number, project, terminal, direction, value, booked, balance_before, "
                 "balance_after, employee, note, booked_at, request_token) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)")
        .bind(1, block.cardNumber)
        .bind(2, block.projectCode)
        .bind(3, block.terminalCode)
        .bind(4, block.add ? 1LL : 0LL)
        .bind(5, block.value)
        .bind(6, decision.booked)
        .bind(7, found->balance)
        .bind(8, decision.newBalance)
        .bind(9, block.employee)
        .bind(10, block.note)
        .bind(11, isoDateTime(now))
        .bind(12, requestToken)
        .run();
    transaction.commit();
    return {0, decision.newBalance, decision.booked};
}

VisitOutcome Store::registerVisit(const BookingBlock &block, const protocol::Timestamp &now)
{
    Transaction transaction(m_db);
    std::optional<CardRecord> found;
    if (const int refusal = checkBlockCard(block, found))
        return {refusal, 0};
    // Blacklisted cards and master cards never take a visit.
    if (found->blacklisted || found->cardType == kMasterCard)
        return {Refusal::kNotAllowed, 0};
    const std::string today = isoDate(now);
    if (found->lastVisitDate == today)
        return {Refusal::kVisitedToday, 0};
    // Two checks stop a second visit on the same day: the card's last visit date above, and this
    // insert, which UNIQUE (card_number, visit_date) ignores when a row exists. changes() == 0
    // reports that case.
    m_db.prepare("INSERT OR IGNORE INTO visits (card_number, terminal, visit_date, visited_at) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, block.cardNumber)
        .bind(2, block.terminalCode)
        .bind(3, today)
        .bind(4, isoDateTime(now))
        .run();
    if (m_db.changes() == 0)
        return {Refusal::kVisitedToday, 0};
    m_db.prepare("UPDATE cards SET visit_counter = visit_counter + 1, last_visit_date = ?2 WHERE card_number = ?1")
        .bind(1, block.cardNumber)
        .bind(2, today)
        .run();
    transaction.commit();
    // The new count is computed from the value read earlier, not read back.
    return {0, found->visitCounter + 1};
}

std::vector<TransactionRow> Store::transactions(long long cardNumber)
{
    auto s = m_db.prepare("SELECT card_number, direction, value, booked, balance_before, balance_after, terminal, "
                          "booked_at, note FROM transactions WHERE card_number = ?1 ORDER BY id");
    s.bind(1, cardNumber);
    std::vector<TransactionRow> rows;
    while (s.step())
        rows.push_back({s.integer(0), s.integer(1) != 0, s.integer(2), s.integer(3), s.integer(4), s.integer(5),
                        s.text(6), s.text(7), s.text(8)});
    return rows;
}

void Store::recordErrorReport(std::string_view project, std::string_view program, std::string_view error,
                              std::string_view remote, const protocol::Timestamp &now)
{
    Transaction transaction(m_db);
    // Each text is cut to a fixed length before storing.
    m_db.prepare("INSERT INTO error_log (received_at, remote, project, program, error) VALUES (?1, ?2, ?3, ?4, ?5)")
        .bind(1, isoDateTime(now))
        .bind(2, remote.substr(0, 64))
        .bind(3, project.substr(0, 32))
        .bind(4, program.substr(0, 64))
        .bind(5, error.substr(0, kMaxErrorTextLength))
        .run();
    // Keeps only the newest kMaxErrorReports rows by id. With a limit of 100 and a highest id of
    // 250, ids up to 150 are deleted, leaving 151..250.
    m_db.prepare("DELETE FROM error_log WHERE id <= (SELECT MAX(id) FROM error_log) - ?1")
        .bind(1, kMaxErrorReports)
        .run();
    transaction.commit();
}

std::vector<ErrorReportRow> Store::errorReports()
{
    auto s = m_db.prepare("SELECT received_at, remote, project, program, error FROM error_log ORDER BY id");
    std::vector<ErrorReportRow> rows;
    while (s.step())
        rows.push_back({s.text(0), s.text(1), s.text(2), s.text(3), s.text(4)});
    return rows;
}

} // namespace central
