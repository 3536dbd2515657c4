#pragma once

#include "GuessLimit.h"
#include "HttpRequest.h"
#include "Scrambler.h"
#include "Stamps.h"
#include "StorePool.h"
#include "TokenDecoder.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace central {

using Clock = std::function<protocol::Timestamp()>;

struct ServiceConfig {
    protocol::ScramblerConstants scrambler;
    // When set, program-error reports are kept only when they carry this key.
    std::string errorReportKey;
    Clock clock = protocol::Timestamp::now;
    // Mail service (MailService.cpp): the card key of the app-data barcode, the sender of the app
    // data, and who is told when a mail was queued (the relay's delivery).
    std::array<int, 30> cardKey{};
    std::string mailSender = "stampcentral@localhost";
    std::function<void()> mailQueued;
    // Employee service: the key of the PIN hashes ([Employees] PinPepper of the deployment file,
    // never stored in the database); empty: PINs are checked against plain hashes only.
    std::string pinPepper;
};

inline constexpr std::size_t kMaxStoredSettingsLines = 64 * 1024;

// PIN guessing at the employee service: three free failures for an employee, ten for a client
// address (the terminals of a shop may share one), then doubling delays.
inline const GuessLimit::Rules kEmployeeGuessRules{3};
inline const GuessLimit::Rules kClientGuessRules{10};

// The two search forms: the plain one takes a single card, the extended one a list of up to
// kMaxSearchRows rows.
enum class SearchForm { Plain, Extended };

// The two card transfer services: chip card to barcode card, and the partner programme's.
enum class TransferKind { ChipToBarcode, Partner };
inline constexpr std::size_t kMaxSearchRows = 50;

// The services, from request text to reply text. Every method answers; none throws.
class CentralService {
public:
    CentralService(StorePool &pool, ServiceConfig config);

    // `target` is the request target as sent: path and query.
    Reply settings(std::string_view target, std::string_view body) const;
    Reply cardLookup(std::string_view target) const;
    Reply booking(std::string_view target) const;
    Reply visit(std::string_view target) const;
    Reply errorLog(std::string_view body, std::string_view remote) const;
    // For a load balancer's checks: "ok" after a round trip to the database, else 503.
    Reply health() const;
    // `id` as sent, URL-encoded; `remote` the client's address (EmployeeService.cpp).
    Reply employeeLogin(std::string_view id, std::string_view remote) const;

    // Customer services.
    Reply saveCustomer(std::string_view target, std::string_view body) const;
    Reply postcode(std::string_view target) const;
    Reply searchCustomers(std::string_view target, std::string_view body, SearchForm form) const;
    Reply linkCustomer(std::string_view target, std::string_view body) const;
    Reply confirmLink(std::string_view target) const;
    Reply mergeBalances(std::string_view target) const;

    // Mail service (MailService.cpp).
    Reply sendEmail(const HttpRequest &request) const;
    Reply sendAppData(std::string_view target) const;
    // Partner services (VehicleService.cpp, ProductService.cpp).
    Reply vehicle(std::string_view target) const;
    Reply product(std::string_view target) const;
    // Gift cards and vouchers (GiftCardService.cpp, VoucherService.cpp).
    Reply giftConversion(const BookingBlock &block, std::string_view token) const;
    Reply cardTransfer(const HttpRequest &request, TransferKind kind) const;
    Reply voucherList(std::string_view target) const;
    Reply voucherScan(std::string_view target) const;
    Reply redeemVoucher(std::string_view target) const;

private:
    void pepperStoredPin(const EmployeeRecord &employee) const;
    template <typename Work>
    Reply guarded(std::string_view failureReply, Work &&work) const;

    StorePool &m_pool;
    ServiceConfig m_config;
    // Failed PIN tries of each employee and of each client address.
    std::unique_ptr<GuessLimit> m_employeeGuesses;
    std::unique_ptr<GuessLimit> m_clientGuesses;
    TokenDecoder m_decoder;
    protocol::Scrambler m_scrambler;
};

// Routes one request to its service by method and exact path; anything else is 404.
Reply routeRequest(const CentralService &service, const HttpRequest &request, std::string_view remote);

} // namespace central
