/*
 * Tests for the central store, run against a demo database seeded fresh for each test in its own
 * directory. They cover bookings and refusals, requests repeated with the same token, and
 * concurrent writers through several Store connections and StorePool instances on one path. They
 * also cover vouchers, merges and gift card conversions, search, the mail outbox, visits, card
 * lookup and the error log. The rest deal with copying into PostgreSQL, SQL rewriting, file modes
 * and WAL size. The concurrency tests release their threads together through a std::latch, then
 * compare final balances with the sum of acknowledged outcomes.
 */
#include "CentralTestSupport.h"
#include "DemoData.h"
#include "StoreUnderTest.h"
#include "Store.h"
#include "SqlDialect.h"
#include "StoreCopy.h"
#include "StorePool.h"

#include "TokenForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <latch>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/stat.h>

using namespace central;
using namespace central::testing;

namespace {

// A booking block as the decoder hands it to the store.
BookingBlock block(long long card, bool add, long long value, const char *project = "220100",
                   const char *terminal = "SHOP00001")
{
    // Renders the fields with blockText and parses them back, so the store gets exactly what the
    // decoder yields; the dereference assumes the text always parses.
    BlockSpec fields;
    fields.cardNumber = std::to_string(card);
    fields.add = add;
    fields.value = value;
    fields.project = project;
    fields.terminal = terminal;
    return *parseBookingBlock(blockText(fields));
}

class StoreTest : public ::testing::Test {
protected:
    // Schema and demo data are written through a Store that closes when SetUp returns, so each
    // test opens its own connection on the same file.
    void SetUp() override
    {
        Store store(path());
        store.createSchema();
        // Seeding an empty store must report true; a second seed reports false.
        ASSERT_TRUE(seedDemoData(store, fixedNow()));
    }
    const std::string &path() const { return m_target; }

    TempDir m_dir;
    // Initialised after m_dir because members are built in declaration order and freshStore places
    // the file in that directory.
    std::string m_target = freshStore(m_dir, "central.db");
};

TEST_F(StoreTest, seedingTwiceChangesNothing)
{
    Store store(path());
    // A value of 500 books 5 points on card 100001, which is seeded with 1250, so 1255 shows the
    // reseed left the card alone.
    store.book(block(100001, true, 500), "token-1", fixedNow());
    EXPECT_FALSE(seedDemoData(store, fixedNow()));
    EXPECT_EQ(store.card(100001)->balance, 1255);
}

TEST_F(StoreTest, acceptedBookingUpdatesCardAndHistory)
{
    Store store(path());
    // A value of 1250 yields 12 points, taking the balance from 1250 to 1262. The count goes from
    // the seeded 12 to 13, and totalSum adds the value itself, not the points.
    const BookingOutcome outcome = store.book(block(100001, true, 1250), "token-1", fixedNow());
    EXPECT_EQ(outcome.refusal, 0);
    EXPECT_EQ(outcome.booked, 12);
    EXPECT_EQ(outcome.newBalance, 1262);

    const CardRecord card = *store.card(100001);
    EXPECT_EQ(card.balance, 1262);
    EXPECT_EQ(card.transactionCount, 13);
    EXPECT_EQ(card.totalSum, 15600 + 1250);
    EXPECT_EQ(card.lastTransactionDate, "2025-03-14");

    const auto history = store.transactions(100001);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_TRUE(history[0].add);
    EXPECT_EQ(history[0].value, 1250);
    EXPECT_EQ(history[0].booked, 12);
    EXPECT_EQ(history[0].balanceBefore, 1250);
    EXPECT_EQ(history[0].balanceAfter, 1262);
    EXPECT_EQ(history[0].terminalCode, "SHOP00001");
    EXPECT_EQ(history[0].bookedAt, "2025-03-14 10:30:15");
}

TEST_F(StoreTest, totalSpentCountsPurchasesInSixtyFourBits)
{
    Store store(path());
    CardRecord bigSpender;
    bigSpender.cardNumber = 100099;
    bigSpender.projectCode = "220100";
    bigSpender.customerId = 1;
    // Near the 32-bit limit of 2147483647: adding 1250 gives 2147484250, which only a 64-bit
    // column holds.
    bigSpender.totalSum = 2147483000;
    store.addCard(bigSpender);
    ASSERT_EQ(store.book(block(100099, true, 1250), "token-1", fixedNow()).refusal, 0);
    EXPECT_EQ(store.card(100099)->totalSum, 2147483000LL + 1250);

    const long long giftTotal = store.card(100007)->totalSum;
    ASSERT_EQ(store.book(block(100007, true, 2500), "token-2", fixedNow()).refusal, 0);
    EXPECT_EQ(store.card(100007)->balance, 2500);
    // Card 100007 ends at 2500, the value booked rather than 25 points, and its totalSum stays as
    // it was.
    EXPECT_EQ(store.card(100007)->totalSum, giftTotal) << "a top-up is no purchase";
}

TEST_F(StoreTest, refusedBookingsLeaveTheCardAsItWas)
{
    Store store(path());
    const struct {
        const char *label;
        BookingBlock block;
        int refusal;
    } cases[] = {
        {"insufficient balance", block(100001, false, 1251), Refusal::kInsufficientBalance},
        {"blocked card", block(100003, false, 10), Refusal::kNotAllowed},
        {"unregistered redemption", block(100002, false, 10), Refusal::kUnregisteredRedemption},
        {"unknown card", block(999999, false, 10), Refusal::kUnknownCard},
        {"card of the other project", block(200001, false, 10), Refusal::kOtherProject},
        {"terminal of the other project", block(100001, false, 10, "220100", "SHOP00002"), Refusal::kSettings},
        {"unknown project", block(100001, false, 10, "999999"), Refusal::kSettings},
    };
    // Each label also serves as the request token, so no case is answered as a repeat of another.
    // The unknown card has no record before or after.
    for (const auto &c : cases) {
        const auto before = store.card(c.block.cardNumber);
        EXPECT_EQ(store.book(c.block, c.label, fixedNow()).refusal, c.refusal) << c.label;
        const auto after = store.card(c.block.cardNumber);
        ASSERT_EQ(before.has_value(), after.has_value());
        if (before) {
            EXPECT_EQ(after->balance, before->balance) << c.label;
            EXPECT_EQ(after->transactionCount, before->transactionCount) << c.label;
        }
    }
    // No refused case left a history row on 100001.
    EXPECT_TRUE(store.transactions(100001).empty());
}

TEST_F(StoreTest, aRepeatedRequestIsBookedOnce)
{
    Store store(path());
    const BookingOutcome first = store.book(block(100001, false, 50), "same-token", fixedNow());
    // Same token and block: the stored outcome is returned instead of a second booking, so the
    // redemption of 50 counts once and 1250 becomes 1200.
    const BookingOutcome again = store.book(block(100001, false, 50), "same-token", fixedNow());
    EXPECT_EQ(first.refusal, 0);
    EXPECT_EQ(again.refusal, 0);
    EXPECT_EQ(again.newBalance, first.newBalance);
    EXPECT_EQ(again.booked, 50);
    EXPECT_EQ(store.card(100001)->balance, 1200);
    EXPECT_EQ(store.transactions(100001).size(), 1u);
}

TEST_F(StoreTest, concurrentBookingsOnOneCardAllCount)
{
    constexpr int kThreads = 20;
    std::vector<std::thread> threads;
    std::vector<BookingOutcome> outcomes(kThreads);
    for (int i = 0; i < kThreads; ++i) {
        // Each thread opens its own connection, so these bookings meet in the database and not in
        // one object.
        threads.emplace_back([this, i, &outcomes] {
            Store store(path());
            // Even threads add 3 points (purchase of 3.00), odd threads redeem 2.
            const bool add = i % 2 == 0;
            outcomes[static_cast<std::size_t>(i)] =
                store.book(block(100001, add, add ? 300 : 2), "token-" + std::to_string(i), fixedNow());
        });
    }
    for (auto &t : threads)
        t.join();
    for (const BookingOutcome &o : outcomes)
        EXPECT_EQ(o.refusal, 0);

    Store store(path());
    // Ten adds of 3 points and ten redemptions of 2 points: 1250 + 30 − 20 = 1260; every booking
    // counts and none is lost.
    EXPECT_EQ(store.card(100001)->balance, 1250 + 10 * 3 - 10 * 2);
    EXPECT_EQ(store.card(100001)->transactionCount, 12 + kThreads);
    EXPECT_EQ(store.transactions(100001).size(), static_cast<std::size_t>(kThreads));
}

TEST_F(StoreTest, concurrentRedemptionsNeverOverdraw)
{
    // 100004 holds 75 points; 20 redemptions of 10 can succeed 7 times at most.
    constexpr int kThreads = 20;
    std::vector<std::thread> threads;
    std::vector<int> refusals(kThreads);
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([this, i, &refusals] {
            Store store(path());
            refusals[static_cast<std::size_t>(i)] =
                store.book(block(100004, false, 10), "r-" + std::to_string(i), fixedNow()).refusal;
        });
    }
    for (auto &t : threads)
        t.join();
    const auto accepted = std::count(refusals.begin(), refusals.end(), 0);
    const auto insufficient = std::count(refusals.begin(), refusals.end(), Refusal::kInsufficientBalance);
    // 75 points allow 7 redemptions of 10, since 70 ≤ 75 and 80 > 75; the other 13 get
    // kInsufficientBalance, and 5 points remain.
    EXPECT_EQ(accepted, 7);
    EXPECT_EQ(insufficient, kThreads - 7);
    EXPECT_EQ(Store(path()).card(100004)->balance, 5);
}

// Writes that meet at the writer are committed together; each keeps its own outcome, and one
// that fails is undone alone.
TEST_F(StoreTest, writesCommittedTogetherKeepTheirOwnOutcomes)
{
    StorePool pool(path());
    constexpr int kThreads = 16;
    std::latch queued(kThreads);
    std::vector<std::thread> threads;
    std::vector<int> refusals(kThreads, -1);
    std::vector<bool> thrown(kThreads, false);
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            const auto slot = static_cast<std::size_t>(i);
            // Thread 0 redeems more than the card holds; 1 and 2 send the same request;
            // 3 books and then fails; the others add 3 points each.
            const BookingBlock request = i == 0 ? block(100001, false, 100000) : block(100001, true, 300);
            const std::string token = i == 1 || i == 2 ? std::string("twin") : "t-" + std::to_string(i);
            queued.count_down();
            // All threads wait here until each has counted down, so their writes reach the pool
            // together.
            queued.wait();
            try {
                pool.write([&](Store &writer) {
                    // Written before the throw, so thread 3 still records refusal 0 even though
                    // its booking is undone.
                    refusals[slot] = writer.book(request, token, fixedNow()).refusal;
                    if (i == 3)
                        throw std::runtime_error("after booking");
                });
            } catch (const std::runtime_error &) {
                thrown[slot] = true;
            }
        });
    }
    for (auto &t : threads)
        t.join();

    EXPECT_EQ(refusals[0], Refusal::kInsufficientBalance);
    EXPECT_TRUE(thrown[3]);
    for (int i = 1; i < kThreads; ++i)
        EXPECT_EQ(refusals[static_cast<std::size_t>(i)], 0) << i;
    // 13 adds of 3 points: 1250 + 39 = 1289 and 13 history rows. The refused redemption writes
    // none, the failed write is rolled back, and the twin answered from the stored outcome adds
    // nothing.
    const int added = kThreads - 3; // all but the refused, the failed and one of the twins
    Store store(path());
    EXPECT_EQ(store.card(100001)->balance, 1250 + 3 * added);
    EXPECT_EQ(store.transactions(100001).size(), static_cast<std::size_t>(added));
}

// Two services on one store (two pools: two instances of stampcentral on one PostgreSQL
// database, or two processes on one SQLite file): bookings on the same cards from both, the same
// request sent to both, one voucher redeemed and one merge made by both at once. Every balance
// ends as the sum of what was acknowledged, and what both acknowledged counts once.
TEST_F(StoreTest, twoServicesOnOneStoreKeepEveryAcknowledgedBookingOnce)
{
    StorePool first(path());
    StorePool second(path());
    constexpr int kThreads = 8;
    constexpr int kBookings = 15;
    std::mutex mutex;
    std::map<long long, long long> moved;     // card -> signed sum of acknowledged bookings
    std::map<std::string, long long> tokens;  // acknowledged request -> its booked value
    std::vector<RedeemOutcome> redemptions(kThreads);
    std::vector<MergeOutcome> merges(kThreads);
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Odd threads write through the second pool and even ones through the first, so
            // threads t and t+1 with even t share t/2 across both pools.
            StorePool &pool = t % 2 ? second : first;
            const auto slot = static_cast<std::size_t>(t);
            start.count_down();
            start.wait();
            for (int i = 0; i < kBookings; ++i) {
                const long long card = i % 2 ? 100004 : 100001;
                // Every fifth booking is the same request, to the letter, from a thread of each pool.
                const bool twin = i % 5 == 0;
                // For twins the thread part is rounded down to even, so both threads of a pair
                // choose the same add or redeem. The card depends only on i, so a pair sends
                // identical blocks.
                const bool add = ((twin ? t / 2 * 2 : t) + i) % 3 != 0;
                const std::string token = twin ? "twin-" + std::to_string(t / 2) + "-" + std::to_string(i)
                                               : "t" + std::to_string(t) + "-" + std::to_string(i);
                BookingOutcome outcome;
                pool.write([&](Store &writer) {
                    outcome = writer.book(block(card, add, add ? 300 : 20), token, fixedNow());
                });
                if (outcome.refusal != 0)
                    continue;
                const std::lock_guard lock(mutex);
                // The second acknowledgement of a twin token finds it already tallied and is not
                // counted again.
                if (tokens.emplace(token, outcome.booked).second)
                    moved[card] += add ? outcome.booked : -outcome.booked;
            }
            // Every thread tries voucher 5001; exactly one redemption may report Redeemed.
            pool.write([&](Store &writer) { redemptions[slot] = writer.redeemVoucher(5001, 0, fixedNow()); });
            pool.write([&](Store &writer) {
                // Every thread asks for the same merge of 100014 into 100012, and each must get
                // the merged balance of 350, even when the merge was already made.
                merges[slot] = writer.mergeBalances("220100", {{100014, 100012}}, fixedNow());
            });
        });
    }
    for (auto &thread : threads)
        thread.join();

    const auto redeemed = std::count_if(redemptions.begin(), redemptions.end(),
                                        [](const RedeemOutcome &o) { return o.status == RedeemStatus::Redeemed; });
    EXPECT_EQ(redeemed, 1);
    for (const MergeOutcome &merge : merges) {
        EXPECT_EQ(merge.refusal, 0);
        EXPECT_EQ(merge.newBalance, 350) << "the merge made again answers the same balance";
    }
    Store store(path());
    // Card 100001 is expected 250 above its seeded 1250 plus the tally of its acknowledged
    // bookings.
    EXPECT_EQ(store.card(100001)->balance, 1250 + 250 + moved[100001]);
    EXPECT_EQ(store.card(100004)->balance, 75 + moved[100004]);
    // Concurrent redemptions of 20 from both pools never took 100004 below zero.
    EXPECT_GE(store.card(100004)->balance, 0);
    EXPECT_EQ(store.card(100012)->balance, 350);
    EXPECT_EQ(store.card(100014)->balance, 0);
    // Twins each wrote one history row, so rows on both cards equal the distinct acknowledged
    // tokens.
    EXPECT_EQ(store.transactions(100001).size() + store.transactions(100004).size(), tokens.size());
}

// A gift card conversion sent to two services at once: one converts, and the other answers with
// that conversion instead of refusing a card that is no gift card any more.
TEST_F(StoreTest, theSameConversionSentToTwoServicesConvertsOnce)
{
    BlockSpec fields;
    fields.cardNumber = "100008";
    fields.value = 500;
    // The block carries no server-computed reward, and the card is handled by convertGiftCard, not
    // book.
    fields.serverComputesReward = false;
    const BookingBlock conversion = *parseBookingBlock(blockText(fields));
    StorePool first(path());
    StorePool second(path());
    std::vector<ConversionOutcome> outcomes(8);
    std::latch start(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        threads.emplace_back([&, i] {
            start.count_down();
            start.wait();
            (i % 2 ? second : first).write([&](Store &writer) {
                // All eight threads send the same token, so those that come after the conversion
                // receive its outcome.
                outcomes[i] = writer.convertGiftCard(conversion, "conversion-1", fixedNow());
            });
        });
    }
    for (auto &thread : threads)
        thread.join();
    // 5,00 converted as a purchase of the demo shop (reward unit 100): 5 points, credited once.
    for (const ConversionOutcome &outcome : outcomes) {
        EXPECT_EQ(outcome.refusal, 0);
        EXPECT_EQ(outcome.newBalance, 5);
    }
    const CardRecord card = *Store(path()).card(100008);
    // After conversion the card is a loyalty card holding the 5 points credited once.
    EXPECT_EQ(card.cardType, kLoyaltyCard);
    EXPECT_EQ(card.balance, 5);
}

// A "contains" search finds the value as typed: its letters are no patterns.
TEST_F(StoreTest, searchValuesAreMatchedLiterally)
{
    Store store(path());
    const auto count = [&](const char *value) {
        return store.searchCustomers("220100", {SearchCondition{SearchColumn::Name, true, value}},
                                     SearchScope::CardsOfProject, 50)
            .count;
    };
    // Matching ignores case: both spellings find the same two customers.
    EXPECT_EQ(count("vries"), 2);
    EXPECT_EQ(count("VRIES"), 2);
    // In a SQL LIKE pattern '_' and '%' match any character; here they are taken as typed and find
    // nothing.
    EXPECT_EQ(count("v_ies"), 0);
    EXPECT_EQ(count("v%s"), 0);
}

// Instances that deliver the outbox of one store each take a mail that none took before.
TEST_F(StoreTest, eachQueuedMailIsTakenForDeliveryOnce)
{
    std::vector<long long> ids;
    {
        Store store(path());
        for (int i = 0; i < 10; ++i)
            ids.push_back(store.queueMail({"appdata", "Shop", "shop@example.org", "Jan", "jan@example.org",
                                           "Mail " + std::to_string(i), "<p>x</p>"},
                                          fixedNow()));
    }
    StorePool first(path());
    StorePool second(path());
    std::vector<int> taken(ids.size(), 0);
    std::mutex mutex;
    const auto deliver = [&](StorePool &pool) {
        // Both instances claim the ids in the same order at the same time, so most claims race on
        // the same mail.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            bool claimed = false;
            pool.write([&](Store &writer) { claimed = writer.claimMail(ids[i]); });
            const std::lock_guard lock(mutex);
            // taken counts successful claims per mail; exactly one per id is expected, and none
            // may stay queued afterwards.
            taken[i] += claimed ? 1 : 0;
        }
    };
    std::thread other([&] { deliver(second); });
    deliver(first);
    other.join();
    EXPECT_EQ(taken, std::vector<int>(ids.size(), 1));
    EXPECT_TRUE(Store(path()).mailOutbox("queued").empty());
}

TEST_F(StoreTest, visitIsRegisteredOncePerDay)
{
    Store store(path());
    const VisitOutcome first = store.registerVisit(block(100001, true, 1), fixedNow());
    EXPECT_EQ(first.refusal, 0);
    EXPECT_EQ(first.visitCount, 1);
    // A second visit on the same day is refused and leaves the counter at 1.
    EXPECT_EQ(store.registerVisit(block(100001, true, 1), fixedNow()).refusal, Refusal::kVisitedToday);
    const CardRecord card = *store.card(100001);
    EXPECT_EQ(card.visitCounter, 1);
    EXPECT_EQ(card.lastVisitDate, "2025-03-14");
    // The yearly count for 2025 also reads 1, the same visit seen per year.
    EXPECT_EQ(store.cardByNumber(100001, 2025)->yearVisits, 1);
    // Blocked card 100003 is refused a visit just as it is refused a booking.
    EXPECT_EQ(store.registerVisit(block(100003, true, 1), fixedNow()).refusal, Refusal::kNotAllowed);
}

TEST_F(StoreTest, lookupByCodePrefersTheRequestedProject)
{
    Store store(path());
    CardRecord twin;
    twin.cardNumber = 200099;
    twin.projectCode = "220200";
    // Card codes are unique only within a project, so lookup must choose by the project asked for.
    twin.cardCode = "2201000001"; // the same code as card 100001 of the other project
    store.addCard(twin);
    EXPECT_EQ(store.cardByCode("2201000001", "220200", 2025)->card.cardNumber, 200099);
    EXPECT_EQ(store.cardByCode("2201000001", "220100", 2025)->card.cardNumber, 100001);
    // Neither the no-card code nor an empty code finds a card.
    EXPECT_FALSE(store.cardByCode(std::string(protocol::kNoCardCode), "220100", 2025));
    EXPECT_FALSE(store.cardByCode("", "220100", 2025));
}

TEST_F(StoreTest, errorLogKeepsOnlyTheNewestRecords)
{
    Store store(path());
    // Five more than the limit, so the five oldest reports are dropped and rows run oldest to
    // newest: "error 5" first, the last written one at the end.
    const long long total = Store::kMaxErrorReports + 5;
    for (long long i = 0; i < total; ++i)
        store.recordErrorReport("220100", "Stampwise Classic", "error " + std::to_string(i), "127.0.0.1", fixedNow());
    const auto rows = store.errorReports();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(Store::kMaxErrorReports));
    EXPECT_EQ(rows.front().error, "error 5");
    EXPECT_EQ(rows.back().error, "error " + std::to_string(total - 1));
}

// --copy-to: a SQLite store in use moves into an empty PostgreSQL database whole, and the copy
// goes on where the original stopped (new rows take new ids).
TEST(StoreCopy, aSqliteStoreMovesIntoPostgresWhole)
{
    // Runs only when a PostgreSQL server is available for tests.
    if (!testingPostgres())
        GTEST_SKIP() << "the PostgreSQL run copies";
    TempDir dir;
    const std::string file = dir.file("old.db");
    {
        Store store(file);
        store.createSchema();
        seedDemoData(store, fixedNow());
        store.book(block(100001, true, 900), "copied-token", fixedNow());
        store.recordErrorReport("220100", "Stampwise", "an error", "127.0.0.1", fixedNow());
        store.queueMail({"appdata", "Shop", "shop@example.org", "Jan", "jan@example.org", "Subject", "<p>x</p>"},
                        fixedNow());
    }
    const std::string target = PostgresServer::shared().createDatabase();
    const CopyReport report = copyStore(file, target);
    ASSERT_TRUE(report.error.empty()) << report.error;

    Store original(file);
    Store copy(target);
    const auto count = [](Database &db, const std::string &table) {
        auto s = db.prepareOnce("SELECT COUNT(*) FROM " + table);
        return s.step() ? s.integer(0) : -1;
    };
    Database from(file);
    Database to(target);
    // Every copied table has as many rows in the copy as in the source, and the report states that
    // same count.
    for (const auto &[table, rows] : report.rows) {
        EXPECT_EQ(count(to, table), count(from, table)) << table;
        EXPECT_EQ(rows, count(from, table)) << table;
    }
    for (const long long number : {100001LL, 100004LL, 100011LL, 1000012LL, 200004LL}) {
        const CardRecord a = *original.card(number);
        const CardRecord b = *copy.card(number);
        EXPECT_EQ(b.balance, a.balance) << number;
        EXPECT_EQ(b.customerId, a.customerId) << number;
        EXPECT_EQ(b.totalSum, a.totalSum) << number;
        EXPECT_EQ(b.expiryDate, a.expiryDate) << number;
    }
    EXPECT_EQ(copy.transactions(100001).size(), original.transactions(100001).size());
    const SearchCondition vries{SearchColumn::Name, true, "vries"};
    EXPECT_EQ(copy.searchCustomers("220100", {vries}, SearchScope::CardsOfProject, 50).count,
              original.searchCustomers("220100", {vries}, SearchScope::CardsOfProject, 50).count);
    // The same request booked again is recognised in the copy; new rows continue the ids.
    EXPECT_EQ(copy.book(block(100001, true, 900), "copied-token", fixedNow()).newBalance,
              original.card(100001)->balance);
    EXPECT_EQ(copy.card(100001)->balance, original.card(100001)->balance);
    CustomerRecord fresh;
    fresh.name = "Nieuw";
    fresh.projectCode = "220100";
    // A new customer id above the copied row count shows the id sequence went on past the copied
    // rows.
    EXPECT_GT(copy.addCustomer(fresh), count(from, "customers"));
    EXPECT_GT(copy.queueMail({"appdata", "Shop", "shop@example.org", "Jan", "jan@example.org", "S", "x"}, fixedNow()),
              1);

    // A second copy into a store in use is refused and changes nothing.
    EXPECT_FALSE(copyStore(file, target).error.empty());
    EXPECT_EQ(copy.transactions(100001).size(), original.transactions(100001).size());
}

// The store's SQL is written once; PostgreSQL gets these rewrites, never inside quoted text.
TEST(SqlDialect, postgresRewritesAndTargets)
{
    const struct {
        const char *sqlite;
        const char *postgres;
    } rewrites[] = {
        {"SELECT a FROM t WHERE b = ?1 AND c = ?12", "SELECT a FROM t WHERE b = $1 AND c = $12"},
        {"INSERT OR IGNORE INTO visits (a) VALUES (?1)", "INSERT INTO visits (a) VALUES ($1) ON CONFLICT DO NOTHING"},
        {"SELECT 1 FROM s CROSS JOIN c ON c.id = s.rowid", "SELECT 1 FROM s JOIN c ON c.id = s.rowid"},
        {"SELECT '?1 CROSS JOIN' WHERE x = ?2", "SELECT '?1 CROSS JOIN' WHERE x = $2"},
        {"UPDATE t SET status = 'sending' WHERE id = ?1", "UPDATE t SET status = 'sending' WHERE id = $1"},
    };
    // Positional ?N becomes $N, INSERT OR IGNORE becomes ON CONFLICT DO NOTHING, and CROSS JOIN
    // becomes JOIN. Text inside single quotes is never touched.
    for (const auto &r : rewrites)
        EXPECT_EQ(postgresSql(r.sqlite), r.postgres) << r.sqlite;

    // Both URI schemes and keyword=value strings count as PostgreSQL; a file path is taken as
    // SQLite even when it contains "host=".
    EXPECT_TRUE(isPostgresTarget("postgresql://central@db.example:5432/central"));
    EXPECT_TRUE(isPostgresTarget("postgres://db/central"));
    EXPECT_TRUE(isPostgresTarget("host=127.0.0.1 port=5432 dbname=central"));
    EXPECT_TRUE(isPostgresTarget("dbname=central"));
    EXPECT_FALSE(isPostgresTarget("stampcentral.db"));
    EXPECT_FALSE(isPostgresTarget("/var/lib/central/host=a.db"));

    // The password is masked in URI user info, in a query parameter and in keyword form, including
    // a quoted value with a space.
    EXPECT_EQ(redactedTarget("postgresql://central:hunter2@db:5432/central"),
              "postgresql://central:***@db:5432/central");
    EXPECT_EQ(redactedTarget("postgresql://db/central?password=hunter2&sslmode=require"),
              "postgresql://db/central?password=***&sslmode=require");
    EXPECT_EQ(redactedTarget("host=db password=hunter2 dbname=central"), "host=db password=*** dbname=central");
    EXPECT_EQ(redactedTarget("host=db password='hun ter2' dbname=x"), "host=db password=*** dbname=x");
}

// Cards, customers and bookings are the owner's alone, also in the journal files beside them.
TEST(StoreFiles, databaseAndJournalAreOwnerOnly)
{
    TempDir dir;
    // With umask 022 new files would normally be 0644, so 0600 shows the store sets the mode
    // itself; the old umask is restored at the end.
    const mode_t previous = umask(022);
    {
        Store store(dir.file("fresh.db"));
        store.createSchema();
        seedDemoData(store, fixedNow());
        // A second connection reads while the first is open, so the -wal and -shm files exist when
        // they are checked.
        Store reader(dir.file("fresh.db"));
        EXPECT_TRUE(reader.card(100001));
        for (const char *name : {"fresh.db", "fresh.db-wal", "fresh.db-shm"}) {
            struct stat info {};
            ASSERT_EQ(stat(dir.file(name).c_str(), &info), 0) << name;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
        }
    }
    umask(previous);
}

// The automatic checkpoint runs only when no statement of the committing connection is open;
// otherwise the WAL grows with every booking.
TEST_F(StoreTest, walStaysBoundedOverManyBookings)
{
    SKIP_UNLESS_SQLITE();
    Store store(path());
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(store.book(block(100001, true, 100), "token-" + std::to_string(i), fixedNow()).refusal, 0);
    EXPECT_EQ(store.card(100001)->balance, 1250 + 2000);
    // 8 MiB is the bound the WAL must stay under after all 2000 commits.
    EXPECT_LT(std::filesystem::file_size(path() + "-wal"), 8u * 1024 * 1024);
}

} // namespace
