#pragma once

#include "GuessLimit.h"
#include "HttpRequest.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {
class IniFile;
}

namespace central {

// The basic-authentication account of the deposit service: [Deposit] User and Password of the
// deployment file, the same keys the terminal sends with.
struct DepositAccount {
    std::string user;
    std::string password;
};
std::optional<DepositAccount> depositAccountOf(const protocol::IniFile &deployment);

// A stand-in for the deposit-machine operator's service, on a listening port of its own: the
// two calls behind basic authentication, balances of the demo deposit cards kept in memory while
// it runs. Replies begin with "ok:" when done. The balance is read with GET; the deduction is a
// POST with a request id ("id"), booked once per id: the same request again gets the first answer.
// Failed authentications of a client address lock it for a growing delay.
class DepositMachineService {
public:
    explicit DepositMachineService(DepositAccount account);

    // `remote`: the client's address, for the guessing limit.
    Reply handle(const HttpRequest &request, const std::string &remote = {});
    // The points a code holds; nothing for an unknown code.
    std::optional<int> points(const std::string &code) const;

private:
    bool authorised(const HttpRequest &request) const;
    Reply sync(const std::string &code) const;
    Reply deduct(const std::string &code, std::string_view points, const std::string &requestId);

    std::string m_expectedCredentials; // base64(user:password)
    GuessLimit m_guesses;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_points;
    std::map<std::string, Reply> m_deductions; // by request id
    std::deque<std::string> m_deductionOrder;  // oldest first, to keep the record bounded
};

} // namespace central

#include "HttpServer.h"

#include <memory>
#include <thread>

namespace central {

// The deposit service on its own port, served on a thread of its own until destroyed.
class DepositListener {
public:
    // Binds host:port; nothing with the reason in `error` when the account is missing or the
    // port cannot be bound.
    static std::unique_ptr<DepositListener> start(const protocol::IniFile &deployment, const std::string &host,
                                                  int port, HttpServerOptions options, std::string &error);
    ~DepositListener();
    int port() const { return m_port; }

private:
    explicit DepositListener(DepositAccount account, HttpServerOptions options);

    DepositMachineService m_service;
    HttpServer m_server;
    std::thread m_thread;
    int m_port = 0;
};

} // namespace central
