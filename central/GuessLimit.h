#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace central {

struct GuessRules {
    int freeFailures = 3;                          // failures before the first delay
    std::chrono::milliseconds firstDelay{1000};    // doubles with every further failure
    std::chrono::milliseconds maxDelay{15 * 60 * 1000};
    std::chrono::milliseconds forgetAfter{60 * 60 * 1000}; // a key with no failure this long starts afresh
    std::size_t maxKeys = 100000;                  // memory bound: the stalest keys go first
};

// A limit on guessing a secret (an employee's PIN, a basic-authentication password). Failed tries
// are counted per key (an employee, a client address); after the first few free ones each further
// failure locks its keys for a delay that doubles with every failure, up to a cap. While a key is
// locked every try with it is refused unchecked, the right secret included, and counts as one more
// failure: guessing runs at a few tries per delay rather than at the server's speed. Refused tries
// hold no thread: they are answered at once. A success clears the keys it names. Safe from any
// thread.
class GuessLimit {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    using Rules = GuessRules;

    explicit GuessLimit(Rules rules = {}, Clock clock = std::chrono::steady_clock::now);

    // True while any of the keys is locked: the try is refused without checking it.
    bool locked(const std::vector<std::string> &keys);
    void failed(const std::vector<std::string> &keys);
    void succeeded(const std::vector<std::string> &keys);

private:
    struct Entry {
        int failures = 0;
        std::chrono::steady_clock::time_point lastFailure;
        std::chrono::steady_clock::time_point lockedUntil;
    };
    void makeRoom(std::chrono::steady_clock::time_point now);

    Rules m_rules;
    Clock m_clock;
    std::mutex m_mutex;
    std::unordered_map<std::string, Entry> m_entries;
};

} // namespace central
