#include "StorePool.h"

#include "SqlDialect.h"

#include <algorithm>

namespace central {
namespace {

constexpr std::size_t kMaxWritesPerCommit = 64;
// A write that keeps colliding gives up after this many runs (its caller answers a failure).
constexpr int kMaxWriteAttempts = 8;

} // namespace

StorePool::StorePool(std::string path) : m_path(std::move(path)), m_manyWriters(isPostgresTarget(m_path)) {}

StorePool::Lease::~Lease()
{
    if (!m_store)
        return;
    if (m_store->broken()) {
        // The database went away (or restarted): the idle connections are as dead as this one.
        const std::lock_guard lock(m_pool->m_mutex);
        m_pool->m_idle.clear();
        return;
    }
    const std::lock_guard lock(m_pool->m_mutex);
    m_pool->m_idle.push_back(std::move(m_store));
}

StorePool::Lease StorePool::acquire()
{
    {
        const std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            auto store = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(store));
        }
    }
    return Lease(*this, std::make_unique<Store>(m_path));
}

void StorePool::writeAlone(const std::function<void(Store &)> &work)
{
    for (int attempt = 1;; ++attempt) {
        Lease lease = acquire();
        try {
            lease->transact([&] { work(*lease); });
            return;
        } catch (const StoreConflict &) {
            if (attempt >= kMaxWriteAttempts)
                throw;
        }
    }
}

void StorePool::write(const std::function<void(Store &)> &work)
{
    if (m_manyWriters) {
        writeAlone(work);
        return;
    }
    PendingWrite mine;
    mine.work = &work;
    std::unique_lock lock(m_writeMutex);
    m_pending.push_back(&mine);
    // Whoever finds no commit under way commits everything that waits, its own work included.
    while (!mine.done) {
        if (m_committing) {
            m_written.wait(lock);
            continue;
        }
        m_committing = true;
        const std::size_t taken = std::min(m_pending.size(), kMaxWritesPerCommit);
        const std::vector<PendingWrite *> batch(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(taken));
        m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(taken));
        lock.unlock();
        commitTogether(batch);
        lock.lock();
        for (PendingWrite *write : batch)
            write->done = true;
        m_committing = false;
        m_written.notify_all();
    }
    if (mine.error)
        std::rethrow_exception(mine.error);
}

void StorePool::commitTogether(const std::vector<PendingWrite *> &batch)
{
    try {
        if (!m_writer)
            m_writer = std::make_unique<Store>(m_path);
        Store &store = *m_writer;
        store.transact([&] {
            for (PendingWrite *write : batch) {
                try {
                    // A savepoint of its own: what this work did is undone alone when it throws.
                    store.transact([&] { (*write->work)(store); });
                } catch (...) {
                    write->error = std::current_exception();
                }
                // After some failures (disk full, I/O error) SQLite ends the whole transaction:
                // nothing of this batch is kept, so none of it may be reported as done.
                if (!store.inTransaction())
                    throw StoreError("the write transaction ended early");
            }
        });
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        for (PendingWrite *write : batch)
            if (!write->error)
                write->error = failure;
    }
}

} // namespace central
