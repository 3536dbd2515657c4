/*
 * Keeps the PostgreSQL schema as a list of numbered SQL steps and applies the steps a database
 * lacks. postgresMigrations hands out one static list of version and SQL pairs. migratePostgres
 * first commits a schema_version table of its own. It then runs each listed step in a transaction
 * of its own, under a transaction-scoped advisory lock: it reads the highest recorded version, and
 * if the step is newer it runs the step's SQL and records its number. Several instances may start
 * at once; the lock makes them take turns, so a later one finds the steps already recorded and
 * skips them. The loop relies on the list being in ascending version order.
 */
#include "Migrations.h"

namespace central {
namespace {

// The SQLite store's tables with PostgreSQL's types: every number is a 64-bit BIGINT, row ids
// are sequences. The customers' id takes the next number when the insert leaves it NULL, as
// SQLite's INTEGER PRIMARY KEY does. Search keeps the folded texts in a plain table (the
// substring index is SQLite's own); "key" compares without regard to case, as in SQLite.
constexpr const char *kVersion1 = R"sql(
CREATE COLLATION IF NOT EXISTS nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
CREATE TABLE projects (
  code TEXT PRIMARY KEY,
  name TEXT NOT NULL DEFAULT '',
  settings_version BIGINT NOT NULL DEFAULT 1,
  refuse_unregistered_redemption BIGINT NOT NULL DEFAULT 0,
  check_terminal_balance BIGINT NOT NULL DEFAULT 0,
  max_card_transactions_per_day BIGINT NOT NULL DEFAULT 0
);
CREATE TABLE project_settings (
  project TEXT NOT NULL REFERENCES projects(code),
  position BIGINT NOT NULL,
  key TEXT NOT NULL COLLATE nocase,
  value TEXT NOT NULL,
  PRIMARY KEY (project, key)
);
CREATE TABLE terminals (
  code TEXT PRIMARY KEY,
  project TEXT NOT NULL REFERENCES projects(code),
  name TEXT NOT NULL DEFAULT '',
  program_version TEXT NOT NULL DEFAULT '',
  last_settings_at TEXT NOT NULL DEFAULT '',
  settings_lines TEXT NOT NULL DEFAULT ''
);
CREATE TABLE customers (
  id BIGSERIAL PRIMARY KEY,
  organization_id BIGINT NOT NULL DEFAULT 0,
  category_id BIGINT NOT NULL DEFAULT 0,
  name TEXT NOT NULL DEFAULT '', first_letters TEXT NOT NULL DEFAULT '', name_add TEXT NOT NULL DEFAULT '',
  first_name TEXT NOT NULL DEFAULT '', gender_id BIGINT NOT NULL DEFAULT 0, birth_date TEXT NOT NULL DEFAULT '',
  street TEXT NOT NULL DEFAULT '', street_nbr TEXT NOT NULL DEFAULT '', street_nbr_add TEXT NOT NULL DEFAULT '',
  postcode TEXT NOT NULL DEFAULT '', city TEXT NOT NULL DEFAULT '', province TEXT NOT NULL DEFAULT '',
  country TEXT NOT NULL DEFAULT '', phone TEXT NOT NULL DEFAULT '', mobile TEXT NOT NULL DEFAULT '',
  email TEXT NOT NULL DEFAULT '', mailing BIGINT NOT NULL DEFAULT 0, reference TEXT NOT NULL DEFAULT '',
  points_per_unit BIGINT NOT NULL DEFAULT 0, company_id BIGINT NOT NULL DEFAULT 0, info TEXT NOT NULL DEFAULT '',
  extra1 TEXT NOT NULL DEFAULT '', extra2 TEXT NOT NULL DEFAULT '', extra3 TEXT NOT NULL DEFAULT '',
  extra4 TEXT NOT NULL DEFAULT '', extra5 TEXT NOT NULL DEFAULT '', extra6 TEXT NOT NULL DEFAULT '',
  extra7 TEXT NOT NULL DEFAULT '', extra8 TEXT NOT NULL DEFAULT '',
  vehicle_price TEXT NOT NULL DEFAULT '', vehicle_exchange_price TEXT NOT NULL DEFAULT '', co2 TEXT NOT NULL DEFAULT '',
  project TEXT NOT NULL DEFAULT ''
);
CREATE FUNCTION customers_take_id() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.id IS NULL THEN
    NEW.id := nextval('customers_id_seq');
  ELSIF NEW.id > (SELECT last_value FROM customers_id_seq) THEN
    PERFORM setval('customers_id_seq', NEW.id);
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER customers_take_id BEFORE INSERT ON customers FOR EACH ROW EXECUTE FUNCTION customers_take_id();
CREATE INDEX customers_by_project ON customers(project);
CREATE INDEX customers_by_birth_date ON customers(birth_date);
CREATE INDEX customers_by_reference ON customers(upper(reference));
CREATE TABLE cards (
  card_number BIGINT PRIMARY KEY,
  project TEXT NOT NULL REFERENCES projects(code),
  card_code TEXT NOT NULL DEFAULT '',
  card_type BIGINT NOT NULL DEFAULT 1,
  organization_id BIGINT NOT NULL DEFAULT 0,
  customer_id BIGINT NOT NULL DEFAULT 0,
  company_card BIGINT NOT NULL DEFAULT -1,
  gift_card_type BIGINT NOT NULL DEFAULT 0,
  expiry_date TEXT NOT NULL DEFAULT '',
  blacklisted BIGINT NOT NULL DEFAULT 0,
  balance BIGINT NOT NULL DEFAULT 0,
  transaction_count BIGINT NOT NULL DEFAULT 0,
  visit_counter BIGINT NOT NULL DEFAULT 0,
  last_visit_date TEXT NOT NULL DEFAULT '',
  mcard BIGINT NOT NULL DEFAULT 0,
  first_transaction_date TEXT NOT NULL DEFAULT '',
  last_transaction_date TEXT NOT NULL DEFAULT '',
  total_sum BIGINT NOT NULL DEFAULT 0,
  referral_id BIGINT NOT NULL DEFAULT 0,
  parent_card_number BIGINT NOT NULL DEFAULT 0,
  card_note TEXT NOT NULL DEFAULT ''
);
CREATE INDEX cards_by_code ON cards(card_code);
CREATE INDEX cards_by_customer ON cards(customer_id);
CREATE TABLE transactions (
  id BIGSERIAL PRIMARY KEY,
  card_number BIGINT NOT NULL REFERENCES cards(card_number),
  project TEXT NOT NULL,
  terminal TEXT NOT NULL,
  direction BIGINT NOT NULL,
  value BIGINT NOT NULL,
  booked BIGINT NOT NULL,
  balance_before BIGINT NOT NULL,
  balance_after BIGINT NOT NULL,
  employee BIGINT NOT NULL DEFAULT 0,
  note TEXT NOT NULL DEFAULT '',
  booked_at TEXT NOT NULL,
  request_token TEXT NOT NULL UNIQUE
);
CREATE INDEX transactions_by_card ON transactions(card_number, booked_at);
CREATE TABLE visits (
  id BIGSERIAL PRIMARY KEY,
  card_number BIGINT NOT NULL REFERENCES cards(card_number),
  terminal TEXT NOT NULL,
  visit_date TEXT NOT NULL,
  visited_at TEXT NOT NULL,
  UNIQUE (card_number, visit_date)
);
CREATE TABLE error_log (
  id BIGSERIAL PRIMARY KEY,
  received_at TEXT NOT NULL,
  remote TEXT NOT NULL DEFAULT '',
  project TEXT NOT NULL DEFAULT '',
  program TEXT NOT NULL DEFAULT '',
  error TEXT NOT NULL DEFAULT ''
);
CREATE TABLE employees (
  project TEXT NOT NULL REFERENCES projects(code),
  number BIGINT NOT NULL,
  pin_hash TEXT NOT NULL,
  organization_id BIGINT NOT NULL DEFAULT 0,
  name TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (project, number)
);
CREATE TABLE customer_search (
  rowid BIGINT PRIMARY KEY,
  name TEXT NOT NULL DEFAULT '', first_letters TEXT NOT NULL DEFAULT '', name_add TEXT NOT NULL DEFAULT '',
  first_name TEXT NOT NULL DEFAULT '', street TEXT NOT NULL DEFAULT '', postcode TEXT NOT NULL DEFAULT '',
  city TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT ''
);
CREATE TABLE customer_search_pieces (
  col TEXT NOT NULL,
  term TEXT NOT NULL,
  docs BIGINT NOT NULL,
  PRIMARY KEY (col, term)
);
CREATE FUNCTION instr(text, text) RETURNS integer LANGUAGE sql IMMUTABLE AS 'SELECT strpos($1, $2)';
CREATE TABLE postcodes (
  postcode TEXT NOT NULL,
  first_number BIGINT NOT NULL,
  last_number BIGINT NOT NULL,
  street TEXT NOT NULL,
  city TEXT NOT NULL,
  province TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (postcode, first_number)
);
CREATE TABLE merges (
  old_card BIGINT PRIMARY KEY,
  new_card BIGINT NOT NULL,
  moved BIGINT NOT NULL,
  merged_at TEXT NOT NULL
);
CREATE TABLE mail_outbox (
  id BIGSERIAL PRIMARY KEY,
  kind TEXT NOT NULL,
  from_name TEXT NOT NULL,
  from_email TEXT NOT NULL,
  to_name TEXT NOT NULL,
  to_email TEXT NOT NULL,
  subject TEXT NOT NULL,
  html TEXT NOT NULL,
  queued_at TEXT NOT NULL,
  status TEXT NOT NULL DEFAULT 'queued',
  delivered_at TEXT NOT NULL DEFAULT '',
  last_error TEXT NOT NULL DEFAULT ''
);
CREATE INDEX mail_outbox_by_status ON mail_outbox(status, id);
CREATE TABLE gift_conversions (
  request_token TEXT PRIMARY KEY,
  card_number BIGINT NOT NULL,
  balance_after BIGINT NOT NULL,
  converted_at TEXT NOT NULL
);
CREATE TABLE card_transfers (
  old_card BIGINT PRIMARY KEY,
  new_card BIGINT NOT NULL,
  terminal TEXT NOT NULL,
  transferred_at TEXT NOT NULL
);
CREATE TABLE vouchers (
  number BIGINT PRIMARY KEY,
  project TEXT NOT NULL REFERENCES projects(code),
  code TEXT NOT NULL,
  page TEXT NOT NULL,
  points BIGINT NOT NULL,
  card_number BIGINT NOT NULL DEFAULT 0,
  valid_terminal BIGINT NOT NULL DEFAULT -1,
  redeemed_at TEXT NOT NULL DEFAULT '',
  redeemed_terminal BIGINT NOT NULL DEFAULT 0
);
CREATE INDEX vouchers_by_project ON vouchers(project);
)sql";

// The substring search: trigram indexes (pg_trgm, an extension the database's owner may create)
// on the folded texts, which serve the search's LIKE '%...%'.
constexpr const char *kVersion2 = R"sql(
CREATE EXTENSION IF NOT EXISTS pg_trgm;
CREATE INDEX customer_search_name ON customer_search USING gin (name gin_trgm_ops);
CREATE INDEX customer_search_first_letters ON customer_search USING gin (first_letters gin_trgm_ops);
CREATE INDEX customer_search_name_add ON customer_search USING gin (name_add gin_trgm_ops);
CREATE INDEX customer_search_first_name ON customer_search USING gin (first_name gin_trgm_ops);
CREATE INDEX customer_search_street ON customer_search USING gin (street gin_trgm_ops);
CREATE INDEX customer_search_postcode ON customer_search USING gin (postcode gin_trgm_ops);
CREATE INDEX customer_search_city ON customer_search USING gin (city gin_trgm_ops);
CREATE INDEX customer_search_email ON customer_search USING gin (email gin_trgm_ops);
)sql";

// Any fixed number: the lock that lets one starting instance migrate while the others wait.
constexpr const char *kMigrationLock = "SELECT pg_advisory_xact_lock(7245100026)";

} // namespace

// Returns a reference to a function-local static, built once on the first call (C++11 makes that
// initialization thread-safe), so a caller may keep the reference for the life of the program.
const std::vector<Migration> &postgresMigrations()
{
    // Versions must ascend: each step is compared with the largest version already recorded, not
    // looked up by its own number. Were the list {2, 1}, step 2 would run first and record 2, and
    // step 1 would then find 1 <= 2 and be skipped for good.
    static const std::vector<Migration> steps = {
        {1, kVersion1},
        {2, kVersion2},
    };
    return steps;
}

// Returns 0 when nothing was missing. For example, with versions 1 and 2 both recorded, each step
// meets the continue below and only the lock and the version read take place.
int migratePostgres(Database &db)
{
    {
        // Two instances creating the table at once would collide in the catalogue: under the lock.
        Transaction transaction(db);
        // pg_advisory_xact_lock blocks until no other session holds the same key, and it releases
        // the lock only at the end of this transaction. So the table creation happens under the
        // lock and nowhere else.
        db.exec(kMigrationLock);
        // Committed on its own before the loop, so every step's transaction can already read the
        // table, even on an empty database.
        db.exec("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
        transaction.commit();
    }
    // Counts only the steps this call ran, not those another instance or an earlier start had
    // recorded.
    int applied = 0;
    for (const Migration &step : postgresMigrations()) {
        Transaction transaction(db);
        // The lock must be taken again here, because the previous commit released it. The version
        // is read only after the lock is held, so an instance that waited sees the steps its
        // predecessor has just committed and does not run them twice.
        db.exec(kMigrationLock);
        auto current = db.prepare("SELECT COALESCE(MAX(version), 0) FROM schema_version");
        // COALESCE turns the NULL maximum of an empty table into 0, so on a fresh database every
        // step from version 1 up runs. The step() test covers a result that comes back without a
        // row.
        const long long version = current.step() ? current.integer(0) : 0;
        // Nothing is committed on this path: the transaction only took the lock and read the
        // version.
        if (version >= step.version)
            continue;
        // The step's SQL and its version row share one transaction, and PostgreSQL's DDL takes
        // part in transactions. A step that fails partway therefore throws before commit, leaves
        // neither its tables nor its version behind, and is run in full again on the next start.
        db.exec(step.sql);
        // Written with the ?1 placeholder; PgConnection::prepare passes statement text through
        // postgresSql before the server sees it. The step's int version is bound as the first
        // parameter.
        db.prepare("INSERT INTO schema_version (version) VALUES (?1)").bind(1, step.version).run();
        // Only after this commit does another waiting instance get the lock and see the new
        // version.
        transaction.commit();
        ++applied;
    }
    return applied;
}

} // namespace central
