#pragma once

#include "Store.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace central {

// Hands each request thread a connection of its own and keeps idle connections for reuse.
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

    // Throws StoreError when no connection can be opened.
    Lease acquire();
    const std::string &path() const { return m_path; }

private:
    std::string m_path;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<Store>> m_idle;
};

} // namespace central
