// A whole request as the service's connections hand it over (head and body), routed to its
// service over the seeded demo database: every path the terminal calls (card, booking, customers,
// mails, vouchers, gift cards and transfers, vehicle and product data) reads its query, headers
// and body from outside. Every request gets a reply with a status of its own and never throws;
// the deposit-machine service, on a port of its own, reads the same way.
#include "FuzzSupport.h"

#include <DemoData.h>
#include <DepositMachineService.h>
#include <Handlers.h>
#include <HttpRequest.h>
#include <Store.h>
#include <StorePool.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

constexpr std::array kStatuses{200, 400, 401, 403, 404, 405, 413, 500};

// One seeded database for the whole run, in a temporary folder removed at exit.
struct SeededService {
    SeededService()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-service-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        const std::string path = (folder / "central.db").string();
        {
            central::Store store(path);
            store.createSchema();
            central::seedDemoData(store, fuzz::kSeedDay);
        }
        pool = std::make_unique<central::StorePool>(path);
        central::ServiceConfig config;
        config.scrambler = fuzz::demoDeployment().scrambler;
        config.cardKey = fuzz::demoDeployment().cardKey;
        config.clock = [] { return fuzz::kSeedDay; };
        service = std::make_unique<central::CentralService>(*pool, config);
    }
    ~SeededService()
    {
        service.reset();
        pool.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
    std::unique_ptr<central::StorePool> pool;
    std::unique_ptr<central::CentralService> service;
    central::DepositMachineService deposit{central::DepositAccount{"fuzz", "secret"}};
};

void checkReply(const central::Reply &reply)
{
    bool known = false;
    for (const int status : kStatuses)
        known = known || reply.status == status;
    fuzz::require(known, "a reply has one of the service's statuses");
    (void)central::httpResponse(reply.status, reply.body, false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static SeededService seeded;
    const std::string_view text = fuzz::textOf(data, size);
    central::HttpHead head = central::parseHttpHead(text, central::HttpSizeLimits{});
    if (head.status != central::HttpHead::Status::Complete)
        return 0;
    central::HttpRequest request = std::move(head.request);
    request.body = std::string(text.substr(head.headLength, head.bodyLength));
    checkReply(central::routeRequest(*seeded.service, request, "127.0.0.1"));
    checkReply(seeded.deposit.handle(request));
    return 0;
}
