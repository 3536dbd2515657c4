#include "StorePool.h"

namespace central {

StorePool::Lease::~Lease()
{
    if (!m_store)
        return;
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

StorePool::WriterLease StorePool::writer()
{
    std::unique_lock lock(m_writerMutex);
    if (!m_writer)
        m_writer = std::make_unique<Store>(m_path);
    return WriterLease(std::move(lock), *m_writer);
}

} // namespace central
