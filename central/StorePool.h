#pragma once

#include "Store.h"

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace central {

// Connections for the request threads. Reads get a connection of their own each (WAL readers do
// not wait for each other or for the writer). On SQLite every write goes through the one writer
// connection: writes queue here instead of fighting over SQLite's write lock with busy waits, and
// the writes that queued up while a commit was under way are committed together, with one disk
// sync. On PostgreSQL, which has many writers and commits them together itself, each write is a
// transaction on a connection of its own, run again when it collided with another one. A
// connection that was lost is dropped; the next request opens a new one.
class StorePool {
public:
    explicit StorePool(std::string path);

    class Lease {
    public:
        Lease(StorePool &pool, std::unique_ptr<Store> store) : m_pool(&pool), m_store(std::move(store)) {}
        Lease(Lease &&other) noexcept = default;
        Lease(const Lease &) = delete;
        Lease &operator=(const Lease &) = delete;
        Lease &operator=(Lease &&) = delete;
        ~Lease();

        Store &operator*() const { return *m_store; }
        Store *operator->() const { return m_store.get(); }

    private:
        StorePool *m_pool;
        std::unique_ptr<Store> m_store;
    };

    // Throws StoreError when no connection can be opened.
    Lease acquire();
    // Runs `work` on the writer connection inside a transaction and returns once that is
    // committed. Throws what `work` threw (its changes undone alone), or the commit's failure.
    void write(const std::function<void(Store &)> &work);
    const std::string &path() const { return m_path; }

private:
    struct PendingWrite {
        const std::function<void(Store &)> *work = nullptr;
        std::exception_ptr error;
        bool done = false;
    };
    void commitTogether(const std::vector<PendingWrite *> &batch);
    void writeAlone(const std::function<void(Store &)> &work);

    std::string m_path;
    bool m_manyWriters = false;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Store>> m_idle;

    std::mutex m_writeMutex;
    std::condition_variable m_written;
    std::vector<PendingWrite *> m_pending;
    bool m_committing = false;
    std::unique_ptr<Store> m_writer; // used by the thread that commits
};

} // namespace central
