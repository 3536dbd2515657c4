// The customer services of the store: save, postcode table, search, link and merge.
#include "Store.h"

#include "Dates.h"
#include "SearchText.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <functional>
#include <tuple>

namespace central {
namespace {

// Creates the tables and indexes the customer services need besides the customers and cards
// tables: a trigram full-text index over eight customer columns, its per-column vocabulary, a
// plain copy of that vocabulary's counts, lookup indexes on customers, the postcode ranges and one
// row per merged card. Every statement uses IF NOT EXISTS, so running it on each start leaves an
// existing file as it is. The customers_by_project index names the project column, which
// createCustomerSchema adds before it runs this text.
constexpr const char *kCustomerSchema = R"sql(
CREATE VIRTUAL TABLE IF NOT EXISTS customer_search USING fts5(
  name, first_letters, name_add, first_name, street, postcode, city, email,
  tokenize = 'trigram', detail = 'column');
CREATE VIRTUAL TABLE IF NOT EXISTS customer_search_terms USING fts5vocab(customer_search, 'col');
CREATE TABLE IF NOT EXISTS customer_search_pieces (
  col TEXT NOT NULL,
  term TEXT NOT NULL,
  docs INTEGER NOT NULL,
  PRIMARY KEY (col, term)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS customers_by_project ON customers(project);
CREATE INDEX IF NOT EXISTS customers_by_birth_date ON customers(birth_date);
CREATE INDEX IF NOT EXISTS customers_by_reference ON customers(upper(reference));
CREATE TABLE IF NOT EXISTS postcodes (
  postcode TEXT NOT NULL,
  first_number INTEGER NOT NULL,
  last_number INTEGER NOT NULL,
  street TEXT NOT NULL,
  city TEXT NOT NULL,
  province TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (postcode, first_number)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS merges (
  old_card INTEGER PRIMARY KEY,
  new_card INTEGER NOT NULL,
  moved INTEGER NOT NULL,
  merged_at TEXT NOT NULL
);
)sql";

// How each search column is compared: the folded copy in the substring index for "contains",
// the customer row for "equals".
struct ColumnSql {
    SearchColumn column;
    const char *indexColumn; // in customer_search
    const char *equalsSql;   // with the value as ?N
};

// Each column has one of the two texts. Text columns are searched only by "contains" through the
// index. Gender, birth date, street number and reference are searched only by "equals" on the
// customer row.
constexpr std::array<ColumnSql, 12> kColumnSql = {{
    {SearchColumn::Name, "name", nullptr},
    {SearchColumn::FirstLetters, "first_letters", nullptr},
    {SearchColumn::NameAdd, "name_add", nullptr},
    {SearchColumn::FirstName, "first_name", nullptr},
    {SearchColumn::Gender, nullptr, "c.gender_id = CAST(?%d AS INTEGER)"},
    {SearchColumn::BirthDate, nullptr, "c.birth_date = ?%d"},
    {SearchColumn::Street, "street", nullptr},
    {SearchColumn::StreetNumber, nullptr, "c.street_nbr = ?%d"},
    {SearchColumn::Postcode, "postcode", nullptr},
    {SearchColumn::City, "city", nullptr},
    {SearchColumn::Email, "email", nullptr},
    {SearchColumn::Reference, nullptr, "upper(c.reference) = ?%d"},
}};

const ColumnSql &columnSql(SearchColumn column)
{
    for (const ColumnSql &entry : kColumnSql)
        if (entry.column == column)
            return entry;
    return kColumnSql.front();
}

// Fills the one %d of an equalsSql pattern with the parameter number, e.g. "c.street_nbr = ?%d"
// with 4 gives "c.street_nbr = ?4"; the patterns are the fixed texts of kColumnSql, which fit the
// 96 bytes.
std::string withParameter(const char *pattern, int index)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, index);
    return text;
}

// Changes ASCII letters only, like SQLite's built-in upper(); all other bytes stay as they are, so
// "abc" and "ABC" both compare as "ABC" against upper(c.reference).
std::string asciiUpper(std::string_view text)
{
    std::string out(text);
    for (char &c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The text as a LIKE pattern that matches it literally (backslash is LIKE's escape).
std::string likeEscaped(const std::string &text)
{
    // Example: "10%_x" becomes "10\%\_x", so the percent sign and underscore match only themselves
    // and not any text.
    std::string out;
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            out += '\\';
        out += c;
    }
    return out;
}

// The search as SQL built from fixed pieces only; every value is a bound parameter. The text
// varies with the columns a search names, so it is prepared for each search, not cached.
struct SearchQuery {
    std::string from;  // FROM ... WHERE ... (without the selected columns)
    // The bound values in order: values[i] is parameter ?(i+2), because ?1 is always the project
    // (see bindSearch).
    std::vector<std::string> values;
};

// The pieces of a folded value that narrow the index query, at most kNarrowingPieces of them.
using PieceChooser = std::function<std::vector<std::string>(const char *indexColumn, const std::string &folded)>;
// At most this many pieces of one value go into the MATCH; the rest are left to the exact test.
constexpr std::size_t kNarrowingPieces = 3;

// `planHints`: SQLite's substring index and join-order hints; PostgreSQL plans by itself.
SearchQuery searchQuery(const std::vector<SearchCondition> &conditions, SearchScope scope, const PieceChooser &choose,
                        bool planHints = true)
{
    SearchQuery q;
    std::vector<std::string> where;
    std::string match;
    bool usesIndex = false;
    // Each usable condition adds one exact WHERE test, and a "contains" on an indexed text column
    // also adds pieces to the MATCH. A condition whose kind has no SQL for its column, such as
    // "contains" on gender or "equals" on name, adds nothing.
    for (const SearchCondition &condition : conditions) {
        const ColumnSql &sql = columnSql(condition.column);
        if (condition.contains && sql.indexColumn) {
            usesIndex = true;
            const std::string folded = searchFold(condition.value);
            // Without plan hints choose is not called and no MATCH is built, so only the LIKE test
            // remains.
            const std::string pieces =
                planHints ? trigramQuery(sql.indexColumn, choose(sql.indexColumn, folded)) : std::string();
            if (!pieces.empty())
                match += (match.empty() ? "" : " AND ") + pieces;
            if (planHints) {
                // The parameter number is the new size plus one: the first value pushed is
                // values[0] and becomes ?2. The instr test on the folded text confirms the whole
                // value, since the MATCH holds only a few of its pieces.
                q.values.push_back(indexText(folded));
                where.push_back(std::string("instr(s.") + sql.indexColumn + ", ?" + std::to_string(q.values.size() + 1)
                                + ") > 0");
            } else {
                // PostgreSQL: LIKE, which its trigram index on each search column serves.
                q.values.push_back("%" + likeEscaped(indexText(folded)) + "%");
                where.push_back(std::string("s.") + sql.indexColumn + " LIKE ?" + std::to_string(q.values.size() + 1));
            }
        } else if (!condition.contains && sql.equalsSql) {
            // References are upper-cased on both sides, so their comparison ignores ASCII case;
            // the other equals values are bound as given.
            q.values.push_back(condition.column == SearchColumn::Reference ? asciiUpper(condition.value)
                                                                           : condition.value);
            where.push_back(withParameter(sql.equalsSql, static_cast<int>(q.values.size() + 1)));
        }
    }
    // The MATCH value is pushed last but its test goes first in WHERE. Its parameter number is
    // fixed when the test is written, so the order of the WHERE text does not matter. Example: two
    // "contains" conditions take ?2 and ?3, and the MATCH takes ?4.
    if (!match.empty()) {
        q.values.push_back(match);
        where.insert(where.begin(), "s.customer_search MATCH ?" + std::to_string(q.values.size() + 1));
    }
    // A MATCH, a birth date or a reference gives SQLite an index that narrows more than the
    // project's, and then the project test below is written with "+".
    const bool indexedCondition = !match.empty()
        || std::any_of(conditions.begin(), conditions.end(), [](const SearchCondition &c) {
               return c.column == SearchColumn::BirthDate || c.column == SearchColumn::Reference;
           });
    // ?1 is the project. The joins are written in the order they must run (CROSS JOIN keeps it):
    // the substring index when a value has three characters or more, else the customers (by the
    // birth date or reference index when there is one), then their cards; the project's customers
    // are the starting point only when no condition has an index ("+" keeps its index out).
    if (!match.empty())
        q.from = " FROM customer_search s CROSS JOIN customers c ON c.id = s.rowid";
    else if (usesIndex)
        q.from = " FROM customers c CROSS JOIN customer_search s ON s.rowid = c.id";
    else
        q.from = " FROM customers c";
    // CardsOfProject gives one row per card of the project whose holder matches. The other scope
    // gives the customers of the project that hold no card at all.
    if (scope == SearchScope::CardsOfProject) {
        q.from += " CROSS JOIN cards k ON k.customer_id = c.id AND k.project = ?1";
    } else {
        where.push_back(indexedCondition && planHints ? "+c.project = ?1" : "c.project = ?1");
        where.push_back("NOT EXISTS (SELECT 1 FROM cards k WHERE k.customer_id = c.id)");
    }
    // With no usable condition and CardsOfProject, where stays empty and the query has no WHERE:
    // it returns every card of the project that has a holder.
    for (std::size_t i = 0; i < where.size(); ++i)
        q.from += (i == 0 ? " WHERE " : " AND ") + where[i];
    return q;
}

// Binds in the numbering searchQuery chose: the project at 1, and values[i] at i+2.
void bindSearch(Statement &s, std::string_view project, const SearchQuery &q)
{
    s.bind(1, project);
    for (std::size_t i = 0; i < q.values.size(); ++i)
        s.bind(static_cast<int>(i + 2), q.values[i]);
}

// A "new customer" save for a card that has its holder already is taken only as the same
// registration sent again (a reply that was lost): every field it sends matches the holder.
bool repeatsRegistration(const CustomerRecord &holder, const CustomerSave &save, long long cardReferrer)
{
    // Compares seventeen fields as one tuple, then gender, mailing and company. Id, category,
    // project, organization and points per unit are not compared.
    const CustomerRecord &c = save.customer;
    const auto sameText = std::tie(holder.name, holder.firstLetters, holder.nameAdd, holder.firstName, holder.birthDate,
                                   holder.street, holder.streetNumber, holder.streetNumberAdd, holder.postcode,
                                   holder.city, holder.province, holder.country, holder.phone, holder.mobile,
                                   holder.email, holder.reference, holder.info)
        == std::tie(c.name, c.firstLetters, c.nameAdd, c.firstName, c.birthDate, c.street, c.streetNumber,
                    c.streetNumberAdd, c.postcode, c.city, c.province, c.country, c.phone, c.mobile, c.email,
                    c.reference, c.info);
    if (!sameText || holder.genderId != c.genderId || holder.mailing != c.mailing || holder.companyId != c.companyId)
        return false;
    // Extras count only when their line was sent, so an unsent extra may differ from the holder's.
    // The loop stops at the shorter of the two sizes.
    for (std::size_t i = 0; i < save.extraSent.size() && i < c.extraFields.size(); ++i)
        if (save.extraSent[i] && holder.extraFields.at(i) != c.extraFields[i])
            return false;
    // A save with no referrer repeats the registration. A save with a referrer must name the
    // referral the card already has. Example: card referral 5001 and save referrer 5001 is a
    // repeat; save referrer 5002 is not.
    return save.referrerCard <= 0 || save.referrerCard == cardReferrer;
}

} // namespace

void Store::createCustomerSchema()
{
    // Reads the column list of customers to see whether the project column exists yet.
    bool hasProject = false;
    {
        auto columns = m_db.prepare("SELECT name FROM pragma_table_info('customers')");
        while (columns.step())
            hasProject = hasProject || columns.text(0) == "project";
    }
    // The column must exist before kCustomerSchema runs, because its customers_by_project index
    // names it. Each existing customer gets the project of its lowest-numbered card, or '' when no
    // card holds it.
    if (!hasProject) {
        // Files made before customers belonged to a project: take the project of their card.
        m_db.exec("ALTER TABLE customers ADD COLUMN project TEXT NOT NULL DEFAULT ''");
        m_db.exec("UPDATE customers SET project = COALESCE((SELECT project FROM cards WHERE customer_id = "
                  "customers.id ORDER BY card_number LIMIT 1), '')");
    }
    m_db.exec(kCustomerSchema);

    // Customers stored before the search index existed are indexed once.
    auto counted = m_db.prepare("SELECT (SELECT COUNT(*) FROM customers), (SELECT COUNT(*) FROM customer_search)");
    // Any difference in the counts, more or fewer, clears the whole index and rebuilds it from
    // every customer in one transaction. Example: 1000 customers and 998 index rows rebuild all
    // 1000. Equal counts are taken as in step without checking the contents.
    if (counted.step() && counted.integer(0) != counted.integer(1)) {
        Transaction transaction(m_db);
        m_db.exec("DELETE FROM customer_search");
        // The id list is read to the end, and its statement goes out of scope, before customer()
        // and indexForSearch run their own statements on the same connection.
        std::vector<long long> ids;
        {
            auto all = m_db.prepare("SELECT id FROM customers");
            while (all.step())
                ids.push_back(all.integer(0));
        }
        for (const long long id : ids)
            if (const auto found = customer(id))
                indexForSearch(id, *found);
        transaction.commit();
    }
    // Runs on every start and after any rebuild, so the piece counts describe the index as it is
    // now.
    refreshSearchStatistics();
}

void Store::refreshSearchStatistics()
{
    if (m_db.dialect() != Dialect::Sqlite)
        return; // the counts steer SQLite's substring index only
    // Counting reads every row list of the index (seconds at a million customers), so it is done
    // here, at start, and not for each search.
    Transaction transaction(m_db);
    // The fts5vocab 'col' table gives, for each column and term, the number of rows that hold it
    // (doc). The copy is a plain table that rarestPieces reads by its primary key. The delete and
    // the insert share one transaction, so an error rolls back both and keeps the old counts.
    m_db.exec("DELETE FROM customer_search_pieces");
    m_db.exec("INSERT INTO customer_search_pieces (col, term, docs) SELECT col, term, doc FROM customer_search_terms");
    transaction.commit();
}

void Store::indexForSearch(long long id, const CustomerRecord &c)
{
    // The index row's rowid is the customer id, which the search joins on. Deleting first makes a
    // second call for the same customer replace its row instead of adding one.
    m_db.prepare("DELETE FROM customer_search WHERE rowid = ?1").bind(1, id).run();
    auto s = m_db.prepare("INSERT INTO customer_search (rowid, name, first_letters, name_add, first_name, street, "
                          "postcode, city, email) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    s.bind(1, id);
    const std::array<const std::string *, 8> texts = {&c.name, &c.firstLetters, &c.nameAdd, &c.firstName,
                                                      &c.street, &c.postcode, &c.city, &c.email};
    // Each text is folded and stored in the form the search compares against, so the instr or LIKE
    // test sees the same folding as the searched value.
    for (std::size_t i = 0; i < texts.size(); ++i)
        s.bind(static_cast<int>(i + 2), indexText(searchFold(*texts[i])));
    s.run();
}

void Store::updateCustomer(long long id, const CustomerSave &save)
{
    const CustomerRecord &c = save.customer;
    // The seventeen fields, gender, mailing and company are always overwritten. Each extra and the
    // points per unit are bound as a flag and a value, and the CASE keeps the stored value when
    // the flag is 0.
    auto s = m_db.prepare(
        "UPDATE customers SET name = ?2, first_letters = ?3, name_add = ?4, first_name = ?5, gender_id = ?6, "
        "birth_date = ?7, street = ?8, street_nbr = ?9, street_nbr_add = ?10, postcode = ?11, city = ?12, "
        "province = ?13, country = ?14, phone = ?15, mobile = ?16, email = ?17, mailing = ?18, reference = ?19, "
        "company_id = ?20, info = ?21, "
        "extra1 = CASE WHEN ?22 THEN ?23 ELSE extra1 END, extra2 = CASE WHEN ?24 THEN ?25 ELSE extra2 END, "
        "extra3 = CASE WHEN ?26 THEN ?27 ELSE extra3 END, extra4 = CASE WHEN ?28 THEN ?29 ELSE extra4 END, "
        "extra5 = CASE WHEN ?30 THEN ?31 ELSE extra5 END, extra6 = CASE WHEN ?32 THEN ?33 ELSE extra6 END, "
        "extra7 = CASE WHEN ?34 THEN ?35 ELSE extra7 END, extra8 = CASE WHEN ?36 THEN ?37 ELSE extra8 END, "
        "points_per_unit = CASE WHEN ?38 THEN ?39 ELSE points_per_unit END WHERE id = ?1");
    s.bind(1, id).bind(2, c.name).bind(3, c.firstLetters).bind(4, c.nameAdd).bind(5, c.firstName);
    s.bind(6, c.genderId).bind(7, c.birthDate).bind(8, c.street).bind(9, c.streetNumber).bind(10, c.streetNumberAdd);
    s.bind(11, c.postcode).bind(12, c.city).bind(13, c.province).bind(14, c.country).bind(15, c.phone);
    s.bind(16, c.mobile).bind(17, c.email).bind(18, c.mailing ? 1LL : 0LL).bind(19, c.reference);
    s.bind(20, c.companyId).bind(21, c.info);
    for (std::size_t i = 0; i < 8; ++i) {
        // Extra i takes parameters 22+2i and 23+2i. Example: extra 3 (i = 2) gets flag ?26 and
        // value ?27, matching the SQL text.
        const int at = 22 + 2 * static_cast<int>(i);
        s.bind(at, save.extraSent[i] ? 1LL : 0LL).bind(at + 1, c.extraFields[i]);
    }
    // When no points were sent the flag is 0, so the 0 bound to ?39 is never written.
    s.bind(38, save.pointsPerUnit ? 1LL : 0LL).bind(39, save.pointsPerUnit.value_or(0));
    s.run();
    // The index is rebuilt from the row as read back after the update.
    if (const auto stored = customer(id))
        indexForSearch(id, *stored);
}

SaveOutcome Store::saveCustomer(std::string_view project, const CustomerSave &save)
{
    // Every refusal returns before commit(), so the transaction is rolled back and nothing of the
    // save is kept. The checks run in this order, and the first one that fails gives the code.
    Transaction transaction(m_db);
    if (!settingsVersion(project))
        return {CustomerRefusal::kMalformed, 0};
    const auto card = this->card(save.cardNumber);
    if (!card)
        return {CustomerRefusal::kUnknownCard, 0};
    if (card->projectCode != project)
        return {CustomerRefusal::kOtherProject, 0};
    if (card->blacklisted)
        return {CustomerRefusal::kNotAllowed, 0};
    // A referrer equal to the card's present referral passes without a lookup. Any other referrer
    // must be a different card of the same project. Example: card 1234 that sends referrer 1234 is
    // refused with kUnknownReferrer.
    if (save.referrerCard > 0 && save.referrerCard != card->referralId) {
        const auto referrer = this->card(save.referrerCard);
        if (!referrer || referrer->projectCode != project || referrer->cardNumber == card->cardNumber)
            return {CustomerRefusal::kUnknownReferrer, 0};
    }

    long long id = card->customerId;
    // A repeat returns the holder's id and writes nothing, so a registration sent twice gets the
    // same answer both times.
    if (id > 0 && save.isNew) {
        // The card got its holder meanwhile (linked, or registered at another terminal).
        const auto holder = customer(id);
        if (!holder || !repeatsRegistration(*holder, save, card->referralId))
            return {CustomerRefusal::kNotAllowed, 0};
        return {0, id};
    }
    // An existing holder is changed only when the save names that holder's id. A save with no id
    // (0) is refused.
    if (id > 0) {
        if (save.customerId != id)
            return {CustomerRefusal::kUnknownCustomer, 0};
        updateCustomer(id, save);
    } else {
        if (!save.isNew)
            return {CustomerRefusal::kUnknownCustomer, 0};
        // A new customer takes the project, the organization sent (else the card's) and the points
        // per unit sent (else 0). The card is then pointed at the new id.
        CustomerRecord fresh = save.customer;
        fresh.id = 0;
        fresh.projectCode = std::string(project);
        fresh.organizationId = save.organizationId.value_or(card->organizationId);
        fresh.pointsPerUnit = save.pointsPerUnit.value_or(0);
        id = addCustomer(fresh);
        m_db.prepare("UPDATE cards SET customer_id = ?2 WHERE card_number = ?1").bind(1, card->cardNumber).bind(2, id).run();
    }
    // The referral is written only when one was sent; 0 leaves the card's referral as it is.
    if (save.referrerCard > 0)
        m_db.prepare("UPDATE cards SET referral_id = ?2 WHERE card_number = ?1")
            .bind(1, card->cardNumber)
            .bind(2, save.referrerCard)
            .run();
    transaction.commit();
    return {0, id};
}

std::optional<PostcodeRange> Store::postcodeAddress(std::string_view postcode, long long houseNumber)
{
    // Ranges of one postcode are keyed by their first house number. The range with the highest
    // first number not above the house number is the only one that can hold it, and its last
    // number must also reach the house number. Example: ranges 1–19 and 21–39. House 20 picks 1–19
    // and finds nothing, since 19 < 20. House 25 picks 21–39.
    auto s = m_db.prepare("SELECT postcode, first_number, last_number, street, city, province FROM postcodes "
                          "WHERE postcode = ?1 AND first_number <= ?2 ORDER BY first_number DESC LIMIT 1");
    s.bind(1, postcode).bind(2, houseNumber);
    if (!s.step() || s.integer(2) < houseNumber)
        return std::nullopt;
    return PostcodeRange{s.text(0), s.integer(1), s.integer(2), s.text(3), s.text(4), s.text(5)};
}

void Store::replacePostcodes(const std::vector<PostcodeRange> &ranges)
{
    // The table is cleared and refilled in one transaction. An insert that raises a database
    // error, such as a second range with the same postcode and first number, rolls everything back
    // and keeps the old table. An empty list leaves the table empty.
    Transaction transaction(m_db);
    m_db.exec("DELETE FROM postcodes");
    for (const PostcodeRange &r : ranges)
        m_db.prepare("INSERT INTO postcodes (postcode, first_number, last_number, street, city, province) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6)")
            .bind(1, r.postcode)
            .bind(2, r.firstNumber)
            .bind(3, r.lastNumber)
            .bind(4, r.street)
            .bind(5, r.city)
            .bind(6, r.province)
            .run();
    transaction.commit();
}

std::vector<std::string> Store::rarestPieces(const char *indexColumn, const std::string &folded)
{
    // A common piece (a third of all names hold "EN") makes the index read a long list of rows;
    // the rarest few narrow as well and cost little. The exact comparison checks the rest. The
    // counts are those of the last start: a piece new since then counts as rare, which only
    // costs speed, never a row.
    std::vector<std::pair<long long, std::string>> counted;
    // A piece missing from the counted table counts 0, so it is chosen first.
    for (std::string &piece : trigramPieces(folded)) {
        auto s = m_db.prepare("SELECT docs FROM customer_search_pieces WHERE col = ?1 AND term = ?2");
        s.bind(1, indexColumn).bind(2, indexTerm(piece));
        counted.emplace_back(s.step() ? s.integer(0) : 0, std::move(piece));
    }
    // stable_sort keeps pieces with equal counts in the order trigramPieces gave them. Example:
    // counts 5000, 12, 0 and 300 keep the pieces counted 0, 12 and 300, and drop 5000. Three
    // pieces or fewer are all kept.
    std::stable_sort(counted.begin(), counted.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < counted.size() && i < kNarrowingPieces; ++i)
        pieces.push_back(std::move(counted[i].second));
    return pieces;
}

SearchResult Store::searchCustomers(std::string_view project, const std::vector<SearchCondition> &conditions,
                                    SearchScope scope, std::size_t limit)
{
    // Plan hints, and with them the rarest-piece lookups, are used only on SQLite.
    const SearchQuery q = searchQuery(
        conditions, scope,
        [this](const char *column, const std::string &folded) { return rarestPieces(column, folded); },
        m_db.dialect() == Dialect::Sqlite);
    // Customers without cards have no card number, so the first column is the constant 0 and each
    // of their hits has card number 0.
    const std::string cardColumn = scope == SearchScope::CardsOfProject ? "k.card_number" : "0";
    // One pass: the rows are counted as they come, and kept while there are no more than the limit.
    auto s = m_db.prepareOnce("SELECT " + cardColumn + ", c.id" + q.from);
    bindSearch(s, project, q);
    std::vector<std::pair<long long, long long>> rows;
    SearchResult result;
    while (s.step()) {
        if (++result.count <= static_cast<long long>(limit))
            rows.emplace_back(s.integer(0), s.integer(1));
    }
    // Over the limit, the result carries the count and no hits. Example: with limit 50, 51 rows
    // give count 51 and an empty list, while 50 rows give all 50 hits.
    if (result.count > static_cast<long long>(limit))
        return result;
    // A row whose customer cannot be read is left out of the hits, but it is still included in the
    // count.
    for (const auto &[cardNumber, customerId] : rows)
        if (auto found = customer(customerId))
            result.hits.push_back({cardNumber, std::move(*found)});
    // Sorted by name, then first name, then card number, so rows with the same names are ordered
    // by card number.
    std::sort(result.hits.begin(), result.hits.end(), [](const SearchHit &a, const SearchHit &b) {
        return std::tie(a.customer.name, a.customer.firstName, a.cardNumber)
            < std::tie(b.customer.name, b.customer.firstName, b.cardNumber);
    });
    return result;
}

std::vector<std::string> Store::searchPlan(const std::vector<SearchCondition> &conditions, SearchScope scope)
{
    if (m_db.dialect() != Dialect::Sqlite)
        return {};
    // Builds the query as searchCustomers does on SQLite, with the plan hints, but selects only
    // c.id.
    const SearchQuery q = searchQuery(conditions, scope, [this](const char *column, const std::string &folded) {
        return rarestPieces(column, folded);
    });
    // Column 3 of SQLite's EXPLAIN QUERY PLAN rows is the detail text of each step, such as the
    // table or index it reads.
    auto s = m_db.prepareOnce("EXPLAIN QUERY PLAN SELECT c.id" + q.from);
    bindSearch(s, "220100", q);
    std::vector<std::string> steps;
    while (s.step())
        steps.push_back(s.text(3));
    return steps;
}

LinkOutcome Store::linkCard(std::string_view project, const std::vector<std::pair<long long, long long>> &pairs)
{
    Transaction transaction(m_db);
    if (pairs.empty())
        return {CustomerRefusal::kMalformed, 0};
    std::optional<CardRecord> card;
    std::optional<CustomerRecord> holder;
    // The pairs are the possible splits of one digit text (numberPairs). The first pair that names
    // an existing card and an existing customer is used.
    for (const auto &[cardNumber, customerId] : pairs) {
        card = this->card(cardNumber);
        holder = customer(customerId);
        if (card && holder)
            break;
    }
    if (!card || !holder) { // no split names both: report on the first
        card = this->card(pairs.front().first);
        holder = customer(pairs.front().second);
    }
    if (!card)
        return {CustomerRefusal::kUnknownCard, 0};
    if (card->projectCode != project)
        return {CustomerRefusal::kOtherProject, 0};
    if (!holder || holder->projectCode != project)
        return {CustomerRefusal::kUnknownCustomer, 0};
    // This is tested before the taken-card test, so a repeated link is answered as a success and
    // not with kNotAllowed.
    if (card->customerId == holder->id)
        return {0, card->cardNumber}; // linked before: the same confirmation again
    if (card->customerId != 0 || card->blacklisted)
        return {CustomerRefusal::kNotAllowed, 0};
    // A customer who already holds any card is refused, so each customer holds at most one card.
    auto owned = m_db.prepare("SELECT 1 FROM cards WHERE customer_id = ?1 LIMIT 1");
    owned.bind(1, holder->id);
    if (owned.step())
        return {CustomerRefusal::kNotAllowed, 0};
    m_db.prepare("UPDATE cards SET customer_id = ?2 WHERE card_number = ?1")
        .bind(1, card->cardNumber)
        .bind(2, holder->id)
        .run();
    transaction.commit();
    return {0, card->cardNumber};
}

MergeOutcome Store::mergeBalances(std::string_view project, const std::vector<std::pair<long long, long long>> &pairs,
                                  const protocol::Timestamp &now)
{
    Transaction transaction(m_db);
    if (pairs.empty())
        return {CustomerRefusal::kMalformed, 0};
    std::optional<CardRecord> oldCard;
    std::optional<CardRecord> newCard;
    // The first split that names two existing cards is used. Unlike linkCard there is no fallback:
    // when no split names two cards the answer is kUnknownCard.
    for (const auto &[oldNumber, newNumber] : pairs) {
        oldCard = card(oldNumber);
        newCard = card(newNumber);
        if (oldCard && newCard)
            break;
    }
    if (!oldCard || !newCard)
        return {CustomerRefusal::kUnknownCard, 0};
    if (oldCard->projectCode != project || newCard->projectCode != project)
        return {CustomerRefusal::kOtherProject, 0};
    {
        // old_card is the primary key of merges, so an old card is merged at most once. This is
        // tested before the other checks: a repeat answers with the new card's current balance,
        // and the same old card with a different new card is refused.
        auto merged = m_db.prepare("SELECT new_card FROM merges WHERE old_card = ?1");
        merged.bind(1, oldCard->cardNumber);
        if (merged.step()) {
            if (merged.integer(0) != newCard->cardNumber)
                return {CustomerRefusal::kNotAllowed, 0};
            return {0, newCard->balance}; // merged before: nothing moves again
        }
    }
    // A card cannot be merged into itself.
    if (oldCard->cardNumber == newCard->cardNumber)
        return {CustomerRefusal::kNotAllowed, 0};
    if (oldCard->customerId > 0 && newCard->customerId > 0)
        return {CustomerRefusal::kBothRegistered, 0};
    if (oldCard->blacklisted || newCard->blacklisted || oldCard->cardType != kLoyaltyCard
        || newCard->cardType != kLoyaltyCard)
        return {CustomerRefusal::kNotAllowed, 0};
    // The sum is taken in long long before the int range is checked. Example: 2,000,000,000 plus
    // 500,000,000 is 2,500,000,000, which is above INT_MAX (2,147,483,647), so the merge is
    // refused.
    const long long newBalance = newCard->balance + oldCard->balance;
    if (newBalance > INT_MAX || newBalance < INT_MIN)
        return {CustomerRefusal::kNotAllowed, 0};

    // The holder of the old card goes with the balance when the new card has none.
    const long long holder = newCard->customerId > 0 ? newCard->customerId : oldCard->customerId;
    // The new card gets the sum and the chosen holder; the check above ensures at most one of the
    // two cards has a holder.
    m_db.prepare("UPDATE cards SET balance = ?2, customer_id = ?3 WHERE card_number = ?1")
        .bind(1, newCard->cardNumber)
        .bind(2, newBalance)
        .bind(3, holder)
        .run();
    // The old card is emptied and blacklisted. The merges row records the amount moved and the
    // moment, as isoDateTime writes it.
    m_db.prepare("UPDATE cards SET balance = 0, blacklisted = 1 WHERE card_number = ?1").bind(1, oldCard->cardNumber).run();
    m_db.prepare("INSERT INTO merges (old_card, new_card, moved, merged_at) VALUES (?1, ?2, ?3, ?4)")
        .bind(1, oldCard->cardNumber)
        .bind(2, newCard->cardNumber)
        .bind(3, oldCard->balance)
        .bind(4, isoDateTime(now))
        .run();
    transaction.commit();
    return {0, newBalance};
}

} // namespace central
