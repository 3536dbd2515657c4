#pragma once

#include "Store.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace central {

// Connections for the request threads. Reads get a connection of their own each (WAL readers do
// not wait for each other or for the writer). Every write goes through the one writer
// connection, one at a time: bookings queue on a mutex instead of fighting over SQLite's write
// lock with busy waits.
class StorePool {
public:
    explicit StorePool(std::string path) : m_path(std::move(path)) {}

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

    // The writer connection, held alone while the returned lock lives.
    class WriterLease {
    public:
        WriterLease(std::unique_lock<std::mutex> lock, Store &store) : m_lock(std::move(lock)), m_store(&store) {}
        Store &operator*() const { return *m_store; }
        Store *operator->() const { return m_store; }

    private:
        std::unique_lock<std::mutex> m_lock;
        Store *m_store;
    };

    // Throw StoreError when no connection can be opened.
    Lease acquire();
    WriterLease writer();
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Store>> m_idle;
    std::mutex m_writerMutex;
    std::unique_ptr<Store> m_writer;
};

} // namespace central
