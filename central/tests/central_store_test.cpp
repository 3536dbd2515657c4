#include "CentralTestSupport.h"
#include "DemoData.h"
#include "Store.h"
#include "StorePool.h"

#include "TokenForms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/stat.h>

using namespace central;
using namespace central::testing;

namespace {

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Store store(path());
        store.createSchema();
        ASSERT_TRUE(seedDemoData(store, fixedNow()));
    }
    std::string path() const { return m_dir.file("central.db"); }

    // A booking block as the decoder hands it to the store.
    static BookingBlock block(long long card, bool add, long long value, const char *project = "220100",
                              const char *terminal = "SHOP00001")
    {
        BlockSpec fields;
        fields.cardNumber = std::to_string(card);
        fields.add = add;
        fields.value = value;
        fields.project = project;
        fields.terminal = terminal;
        return *parseBookingBlock(blockText(fields));
    }

    TempDir m_dir;
};

TEST_F(StoreTest, seedingTwiceChangesNothing)
{
    Store store(path());
    store.book(block(100001, true, 500), "token-1", fixedNow());
    EXPECT_FALSE(seedDemoData(store, fixedNow()));
    EXPECT_EQ(store.card(100001)->balance, 1255);
}

TEST_F(StoreTest, acceptedBookingUpdatesCardAndHistory)
{
    Store store(path());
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
    bigSpender.totalSum = 2147483000;
    store.addCard(bigSpender);
    ASSERT_EQ(store.book(block(100099, true, 1250), "token-1", fixedNow()).refusal, 0);
    EXPECT_EQ(store.card(100099)->totalSum, 2147483000LL + 1250);

    const long long giftTotal = store.card(100007)->totalSum;
    ASSERT_EQ(store.book(block(100007, true, 2500), "token-2", fixedNow()).refusal, 0);
    EXPECT_EQ(store.card(100007)->balance, 2500);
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
    EXPECT_TRUE(store.transactions(100001).empty());
}

TEST_F(StoreTest, aRepeatedRequestIsBookedOnce)
{
    Store store(path());
    const BookingOutcome first = store.book(block(100001, false, 50), "same-token", fixedNow());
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
            queued.wait();
            try {
                pool.write([&](Store &writer) {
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
    const int added = kThreads - 3; // all but the refused, the failed and one of the twins
    Store store(path());
    EXPECT_EQ(store.card(100001)->balance, 1250 + 3 * added);
    EXPECT_EQ(store.transactions(100001).size(), static_cast<std::size_t>(added));
}

TEST_F(StoreTest, visitIsRegisteredOncePerDay)
{
    Store store(path());
    const VisitOutcome first = store.registerVisit(block(100001, true, 1), fixedNow());
    EXPECT_EQ(first.refusal, 0);
    EXPECT_EQ(first.visitCount, 1);
    EXPECT_EQ(store.registerVisit(block(100001, true, 1), fixedNow()).refusal, Refusal::kVisitedToday);
    const CardRecord card = *store.card(100001);
    EXPECT_EQ(card.visitCounter, 1);
    EXPECT_EQ(card.lastVisitDate, "2025-03-14");
    EXPECT_EQ(store.cardByNumber(100001, 2025)->yearVisits, 1);
    EXPECT_EQ(store.registerVisit(block(100003, true, 1), fixedNow()).refusal, Refusal::kNotAllowed);
}

TEST_F(StoreTest, lookupByCodePrefersTheRequestedProject)
{
    Store store(path());
    CardRecord twin;
    twin.cardNumber = 200099;
    twin.projectCode = "220200";
    twin.cardCode = "2201000001"; // the same code as card 100001 of the other project
    store.addCard(twin);
    EXPECT_EQ(store.cardByCode("2201000001", "220200", 2025)->card.cardNumber, 200099);
    EXPECT_EQ(store.cardByCode("2201000001", "220100", 2025)->card.cardNumber, 100001);
    EXPECT_FALSE(store.cardByCode(std::string(protocol::kNoCardCode), "220100", 2025));
    EXPECT_FALSE(store.cardByCode("", "220100", 2025));
}

TEST_F(StoreTest, errorLogKeepsOnlyTheNewestRecords)
{
    Store store(path());
    const long long total = Store::kMaxErrorReports + 5;
    for (long long i = 0; i < total; ++i)
        store.recordErrorReport("220100", "Stampwise Classic", "error " + std::to_string(i), "127.0.0.1", fixedNow());
    const auto rows = store.errorReports();
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(Store::kMaxErrorReports));
    EXPECT_EQ(rows.front().error, "error 5");
    EXPECT_EQ(rows.back().error, "error " + std::to_string(total - 1));
}

// Cards, customers and bookings are the owner's alone, also in the journal files beside them.
TEST(StoreFiles, databaseAndJournalAreOwnerOnly)
{
    TempDir dir;
    const mode_t previous = umask(022);
    {
        Store store(dir.file("fresh.db"));
        store.createSchema();
        seedDemoData(store, fixedNow());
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
    Store store(path());
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(store.book(block(100001, true, 100), "token-" + std::to_string(i), fixedNow()).refusal, 0);
    EXPECT_EQ(store.card(100001)->balance, 1250 + 2000);
    EXPECT_LT(std::filesystem::file_size(path() + "-wal"), 8u * 1024 * 1024);
}

} // namespace
