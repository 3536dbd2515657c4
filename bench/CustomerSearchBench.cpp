// Customer search at 1,000 and at 1,000,000 customers, through the service's own search handler
// (token, filter, store, reply), on databases built once per run in a temporary folder. Each
// benchmark runs a fixed number of searches of one kind, for customers picked at random from the
// database, and reports the p50 and p99 of one search as counters.
#include <DemoData.h>
#include <Handlers.h>
#include <Store.h>
#include <StorePool.h>

#include <TokenForms.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

// The same constants go into the service's config and into each benchmark's own Scrambler, so the
// service can read the tokens and filters the benchmark scrambles.
constexpr protocol::ScramblerConstants kConstants{1846273u, 3141592653u, 271828u};
// Project code of every generated customer and card, and the code sealed into each search token.
constexpr const char *kProject = "220100";
// Timed searches per benchmark for every kind but ShortValuesOnly.
constexpr int kSearches = 400;
// Untimed searches before the timed ones, capped at the kind's own search count.
constexpr int kWarmUp = 20;

// A surname takes three of these thirty syllables, so 30 × 30 × 30 = 27,000 spellings; a street
// takes two.
constexpr std::array<const char *, 30> kSyllables = {"ber", "van", "dam", "hof", "stra", "man", "kerk", "wijk",
                                                     "bos", "veld", "ter", "hui", "zen", "berg", "dijk", "mol",
                                                     "laar", "kamp", "sma", "ma", "ga", "ling", "hout", "beek",
                                                     "horst", "meer", "rik", "sen", "stee", "wal"};
constexpr std::array<const char *, 20> kFirstNames = {"Jan", "Piet", "Anna", "Sanne", "Daan", "Emma", "Lucas",
                                                      "Julia", "Sem", "Tess", "Finn", "Zoe", "Milan", "Sara",
                                                      "Levi", "Noor", "Bram", "Eva", "Thijs", "Lotte"};
constexpr std::array<const char *, 12> kCities = {"Amsterdam", "Rotterdam", "Den Haag", "Utrecht", "Eindhoven",
                                                  "Groningen", "Tilburg", "Almere", "Breda", "Nijmegen",
                                                  "Leeuwarden", "Zwolle"};

double secondsSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

// Takes the values by copy, so the caller's order stays. It sorts them and picks index p × size,
// clamped to the last element: with 400 latencies, 0.50 picks index 200 and 0.99 picks index 396.
// An empty list gives 0.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

// Customer i of a generated population: about 27,000 surnames (each shared by ~37 customers at a
// million), one in a hundred named Jansen, postcodes and streets spread as in a country.
central::CustomerRecord generatedCustomer(long long i)
{
    // Seeded from i alone, so the same i always gives the same customer; filterFor relies on this
    // to search for a customer that is in the database.
    std::mt19937 random(static_cast<std::uint32_t>(i * 2654435761u));
    central::CustomerRecord c;
    c.projectCode = kProject;
    c.organizationId = 1;
    // One draw in a hundred gives Jansen, the name CommonSurname searches for. Other names are
    // three syllables with the first letter raised to upper case, e.g. ber + van + dam gives
    // Bervandam.
    if (random() % 100 == 0) {
        c.name = "Jansen";
    } else {
        for (int s = 0; s < 3; ++s)
            c.name += kSyllables[random() % kSyllables.size()];
        c.name[0] = static_cast<char>(c.name[0] - 'a' + 'A');
    }
    c.firstName = kFirstNames[random() % kFirstNames.size()];
    // The first letter of the first name and a dot, e.g. "J." for Jan.
    c.firstLetters = std::string(1, c.firstName[0]) + ".";
    c.nameAdd = random() % 4 == 0 ? "van" : "";
    c.genderId = 1 + int(random() % 2);
    // Years 1940 to 2004, months 01 to 09 and days 10 to 18, so every date has a two-digit month
    // and day, e.g. 1975-03-14.
    c.birthDate = std::to_string(1940 + random() % 65) + "-0" + std::to_string(1 + random() % 9) + "-1"
        + std::to_string(random() % 9);
    // Four digits from 1000 to 9999, a space and two capital letters, e.g. "4821 KT";
    // SurnameAndPostcode searches only the digits.
    c.postcode = std::to_string(1000 + random() % 9000) + " " + char('A' + random() % 26) + char('A' + random() % 26);
    c.street = std::string(kSyllables[random() % kSyllables.size()]) + kSyllables[random() % kSyllables.size()]
        + "straat";
    c.streetNumber = std::to_string(1 + random() % 200);
    c.city = kCities[random() % kCities.size()];
    c.email = c.firstName + "." + c.name + std::to_string(i) + "@example.com";
    return c;
}

// The demo data plus `customers` generated customers, each with a loyalty card, built once.
class Population {
public:
    // Builds the database file in a fresh folder, then opens the pool and service on it; throws if
    // the folder cannot be made.
    explicit Population(long long customers) : m_customers(customers)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "search-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so afterwards pattern holds the folder's real
        // name.
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot create a temporary folder");
        m_folder = pattern;
        const auto start = SteadyClock::now();
        {
            central::Store store(path());
            store.createSchema();
            central::seedDemoData(store, protocol::Timestamp::now());
            // All customers and cards go in as one transaction.
            store.transact([&] {
                for (long long i = 0; i < customers; ++i) {
                    const long long id = store.addCustomer(generatedCustomer(i));
                    central::CardRecord card;
                    // Customer i gets card kFirstCard + i, so at a million customers the cards run
                    // from 10,000,000 to 10,999,999.
                    card.cardNumber = kFirstCard + i;
                    card.projectCode = kProject;
                    card.organizationId = 1;
                    card.customerId = id;
                    store.addCard(card);
                }
            });
            const auto counting = SteadyClock::now();
            store.refreshSearchStatistics(); // as the service's next start does
            m_statisticsSeconds = secondsSince(counting);
        }
        // Covers the schema, demo data, customers, cards and the statistics refresh together.
        m_buildSeconds = secondsSince(start);
        m_pool = std::make_unique<central::StorePool>(path());
        central::ServiceConfig config;
        config.scrambler = kConstants;
        // The service is given *m_pool, so the pool must outlive it.
        m_service = std::make_unique<central::CentralService>(*m_pool, config);
    }
    ~Population()
    {
        // The service goes before the pool it uses, and both go before the folder is removed, so
        // the database is closed when it is deleted.
        m_service.reset();
        m_pool.reset();
        // SEARCH_BENCH_KEEP=1 keeps the databases for a look at them (their folders are printed).
        if (std::getenv("SEARCH_BENCH_KEEP")) {
            std::fprintf(stderr, "kept %s\n", path().c_str());
            return;
        }
        std::error_code ignored;
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::string path() const { return (m_folder / "central.db").string(); }
    long long customers() const { return m_customers; }
    double buildSeconds() const { return m_buildSeconds; }
    double statisticsSeconds() const { return m_statisticsSeconds; }
    const central::CentralService &service() const { return *m_service; }

    static constexpr long long kFirstCard = 10'000'000;

private:
    long long m_customers;
    std::filesystem::path m_folder;
    double m_buildSeconds = 0;
    double m_statisticsSeconds = 0;
    std::unique_ptr<central::StorePool> m_pool;
    std::unique_ptr<central::CentralService> m_service;
};

Population &population(long long customers)
{
    // One population per size for the whole run: every kind at a size shares one database, and the
    // first benchmark to ask pays the build.
    static std::map<long long, std::unique_ptr<Population>> built;
    auto &slot = built[customers];
    if (!slot)
        slot = std::make_unique<Population>(customers);
    return *slot;
}

enum SearchKind { Surname, SurnameAndPostcode, EmailPart, BirthDayAndInitials, CommonSurname, ShortValuesOnly };

// Values under three characters cannot use the substring index: such a search reads every
// customer, so it runs fewer times.
int searchesOf(SearchKind kind)
{
    // The same count also divides the per-search counters in BM_CustomerSearch.
    return kind == ShortValuesOnly ? 20 : kSearches;
}

std::string contains(const std::string &column, const std::string &value)
{
    // Upper-cases the value to match upper() on the column, e.g. ("name", "Jansen") gives
    // upper(customer.name) like "%JANSEN%".
    std::string upper = value;
    for (char &ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return "upper(customer." + column + ") like \"%" + upper + "%\"";
}

// The filter the extended search form sends for customer i.
std::string filterFor(SearchKind kind, long long i)
{
    // Regenerates customer i, so every condition matches at least that customer.
    const central::CustomerRecord c = generatedCustomer(i);
    std::vector<std::string> conditions;
    switch (kind) {
    case Surname:
        conditions = {contains("name", c.name)};
        break;
    case SurnameAndPostcode:
        conditions = {contains("name", c.name), contains("postcode", c.postcode.substr(0, 4))};
        break;
    case EmailPart:
        conditions = {contains("emailaddress", c.email.substr(c.email.find('.') + 1, 10))};
        break;
    case BirthDayAndInitials: {
        const std::string &d = c.birthDate; // yyyy-mm-dd, sent month first
        // Reorders 1975-03-14 into "03-14-1975" using the fixed offsets of the form
        // generatedCustomer writes; only the first letter of the initials is searched.
        conditions = {"customer.date_birth = \"" + d.substr(5, 2) + "-" + d.substr(8, 2) + "-" + d.substr(0, 4) + "\"",
                      contains("firstletters", c.firstLetters.substr(0, 1))};
        break;
    }
    case CommonSurname:
        conditions = {contains("name", "Jansen")};
        break;
    case ShortValuesOnly:
        // Two characters each, e.g. "Be" and "Ja", too short for the substring index.
        conditions = {contains("name", c.name.substr(0, 2)), contains("firstname", c.firstName.substr(0, 2))};
        break;
    }
    // The select line ends in CRLF, and each condition follows on its own CRLF-terminated line,
    // every one after the first prefixed with " and ".
    std::string text = "select #### from customer join card on card.id__customer = customer.id where\r\n";
    for (std::size_t n = 0; n < conditions.size(); ++n)
        text += (n > 0 ? " and " : "") + conditions[n] + "\r\n";
    return text;
}

void BM_CustomerSearch(benchmark::State &state)
{
    // Argument 0 is the population size and argument 1 a SearchKind value, as searchArgs registers
    // them.
    const long long customers = state.range(0);
    const auto kind = static_cast<SearchKind>(state.range(1));
    Population &people = population(customers);
    // Built on the constants the service was configured with, so the service can read its
    // scrambled bodies and sealed tokens.
    const protocol::Scrambler scrambler(kConstants);
    // A fixed seed: every run picks the same customers for a given size and kind.
    std::mt19937_64 random(42);
    std::vector<double> latencies;
    long long rows = 0;
    long long counted = 0;
    // With Iterations(1) this body runs once and does every search; the recorded latencies, not
    // the framework's own timing, are the measurement.
    for (auto _ : state) {
        // A few searches first, so that the connection and its statements are prepared.
        for (int n = 0; n < std::min(kWarmUp, searchesOf(kind)); ++n)
            people.service().searchCustomers(
                "/SW2012/SearchCustomer/SearchCustomerExt9.dll/?id="
                    + protocol::sealedBlock(scrambler, protocol::formatDayMonthYearTime(protocol::Timestamp::now()) + kProject),
                scrambler.Scramble(filterFor(kind, n)), central::SearchForm::Extended);
        // Only the searchCustomers call is timed. The body and the token are built before the
        // clock starts, and the token is made afresh for each search from the current time and the
        // project.
        for (int n = 0; n < searchesOf(kind); ++n) {
            const long long i = static_cast<long long>(random() % static_cast<unsigned long long>(customers));
            const std::string body = scrambler.Scramble(filterFor(kind, i));
            const std::string target = "/SW2012/SearchCustomer/SearchCustomerExt9.dll/?id="
                + protocol::sealedBlock(scrambler, protocol::formatDayMonthYearTime(protocol::Timestamp::now()) + kProject);
            const auto start = SteadyClock::now();
            const central::Reply reply = people.service().searchCustomers(target, body, central::SearchForm::Extended);
            latencies.push_back(secondsSince(start));
            // rfind at position 0 is a prefix test. A reply starting RECORDCOUNT= is counted only,
            // one starting ERROR stops the benchmark with an error, and any other reply adds its
            // line count to rows.
            if (reply.body.rfind("RECORDCOUNT=", 0) == 0)
                ++counted;
            else if (reply.body.rfind("ERROR", 0) == 0)
                state.SkipWithError(("search refused: " + reply.body).c_str());
            else
                rows += std::count(reply.body.begin(), reply.body.end(), '\n');
        }
    }
    // The build and statistics times belong to the population, so they are the same for every kind
    // at one size.
    state.counters["customers"] = double(customers);
    state.counters["build_s"] = people.buildSeconds();
    state.counters["piece_counts_s"] = people.statisticsSeconds();
    state.counters["p50_ms"] = percentile(latencies, 0.50) * 1000;
    state.counters["p99_ms"] = percentile(latencies, 0.99) * 1000;
    // Divided by all timed searches, so counted-only replies weigh in as zero rows.
    state.counters["rows_per_search"] = double(rows) / searchesOf(kind);
    state.counters["counted_only"] = double(counted) / searchesOf(kind);
}

void searchArgs(benchmark::internal::Benchmark *b)
{
    // Two sizes times six kinds gives twelve benchmarks, with the kinds passed as their enum
    // values 0 to 5.
    for (const long long customers : {1'000LL, 1'000'000LL})
        for (const int kind : {Surname, SurnameAndPostcode, EmailPart, BirthDayAndInitials, CommonSurname,
                               ShortValuesOnly})
            b->Args({customers, kind});
}
// Each benchmark runs one iteration and reports in milliseconds.
BENCHMARK(BM_CustomerSearch)->Apply(searchArgs)->ArgNames({"customers", "kind"})->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
