/*
 * Counts failures per key in a map guarded by one mutex. locked compares the injected clock with
 * each key's lockedUntil, failed raises counts and sets locks, and succeeded forgets keys.
 * makeRoom bounds the map before each new key is added.
 */
#include "GuessLimit.h"

#include <algorithm>

namespace central {

GuessLimit::GuessLimit(Rules rules, Clock clock) : m_rules(rules), m_clock(std::move(clock)) {}

bool GuessLimit::locked(const std::vector<std::string> &keys)
{
    const auto now = m_clock();
    const std::lock_guard lock(m_mutex);
    return std::any_of(keys.begin(), keys.end(), [&](const std::string &key) {
        const auto found = m_entries.find(key);
        return found != m_entries.end() && now < found->second.lockedUntil;
    });
}

void GuessLimit::failed(const std::vector<std::string> &keys)
{
    const auto now = m_clock();
    const std::lock_guard lock(m_mutex);
    for (const std::string &key : keys) {
        auto found = m_entries.find(key);
        if (found == m_entries.end()) {
            makeRoom(now);
            found = m_entries.emplace(key, Entry{}).first;
        }
        Entry &entry = found->second;
        // After forgetAfter passes with no failure, the count restarts, so the key gets its free
        // tries again.
        if (now - entry.lastFailure >= m_rules.forgetAfter)
            entry.failures = 0;
        ++entry.failures;
        entry.lastFailure = now;
        const int beyond = entry.failures - m_rules.freeFailures;
        if (beyond <= 0)
            continue;
        auto delay = m_rules.firstDelay;
        // With the defaults, the fifth failure is two beyond the three free ones, and one doubling
        // gives 2 s. The loop stops once maxDelay is reached and min caps the last doubling, so
        // from eleven beyond onward the lock stays at 15 minutes.
        for (int i = 1; i < beyond && delay < m_rules.maxDelay; ++i)
            delay *= 2;
        entry.lockedUntil = now + std::min(delay, m_rules.maxDelay);
    }
}

void GuessLimit::succeeded(const std::vector<std::string> &keys)
{
    const std::lock_guard lock(m_mutex);
    for (const std::string &key : keys)
        m_entries.erase(key);
}

void GuessLimit::makeRoom(std::chrono::steady_clock::time_point now)
{
    if (m_entries.size() < m_rules.maxKeys)
        return;
    // Only entries that are both forgotten and unlocked are dropped first; a key that is still
    // locked survives this pass.
    std::erase_if(m_entries, [&](const auto &entry) {
        return now - entry.second.lastFailure >= m_rules.forgetAfter && now >= entry.second.lockedUntil;
    });
    // Still full: the key whose last failure is oldest makes way.
    while (m_entries.size() >= m_rules.maxKeys) {
        const auto stalest = std::min_element(m_entries.begin(), m_entries.end(), [](const auto &a, const auto &b) {
            return a.second.lastFailure < b.second.lastFailure;
        });
        m_entries.erase(stalest);
    }
}

} // namespace central
