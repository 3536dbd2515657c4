// The deposit-machine stand-in: basic authentication with a guessing limit, and a deduction that
// is booked once per request id.
#include "Base64.h"
#include "DemoDataPartners.h"
#include "DepositMachineService.h"

#include <gtest/gtest.h>

using namespace central;

namespace {

constexpr const char *kDeduct = "/webservices/ssl/tomra.dll/deductpoints";
constexpr const char *kSync = "/webservices/ssl/tomra.dll/getBalanceAndSyncNAW";

HttpRequest request(const std::string &method, const std::string &target, const std::string &authorization)
{
    HttpRequest r;
    r.method = method;
    r.target = target;
    r.version = "HTTP/1.1";
    if (!authorization.empty())
        r.headers.emplace_back("Authorization", authorization);
    return r;
}

class DepositMachineTest : public ::testing::Test {
protected:
    DepositMachineService service{{"131016", "secret"}};
    const std::string good = "Basic " + encodeBase64("131016:secret");
    const std::string code = std::string(demoDepositCards().front().code);
    const int points = demoDepositCards().front().points;

    Reply deduct(int value, const std::string &id, const std::string &method = "POST")
    {
        return service.handle(request(method, std::string(kDeduct) + "?p=" + std::to_string(value) + "&c=" + code
                                                  + (id.empty() ? "" : "&id=" + id),
                                      good),
                              "10.0.0.1");
    }
};

TEST_F(DepositMachineTest, theAuthenticationSchemeIgnoresCase)
{
    const std::string credentials = encodeBase64("131016:secret");
    const struct {
        std::string authorization;
        int status;
    } cases[] = {
        {"Basic " + credentials, 200},
        {"basic " + credentials, 200},
        {"BASIC " + credentials, 200},
        {"Basic  " + credentials, 200},
        {"Bearer " + credentials, 401},
        {"Basic" + credentials, 401},
        {"Basic " + encodeBase64("131016:secreT"), 401},
        {"", 401},
    };
    for (const auto &c : cases) {
        DepositMachineService fresh{{"131016", "secret"}};
        EXPECT_EQ(fresh.handle(request("GET", std::string(kSync) + "?c=" + code, c.authorization), "10.0.0.1").status,
                  c.status)
            << c.authorization;
    }
}

// The same request again (a replay, a resend by a proxy) gets the first answer and deducts nothing
// more; a GET cannot deduct at all.
TEST_F(DepositMachineTest, aDeductionIsBookedOncePerRequestId)
{
    EXPECT_EQ(deduct(10, "r1").body, "ok:" + std::to_string(points - 10));
    EXPECT_EQ(deduct(10, "r1").body, "ok:" + std::to_string(points - 10));
    EXPECT_EQ(service.points(code), points - 10);
    EXPECT_EQ(deduct(10, "r2").body, "ok:" + std::to_string(points - 20));

    EXPECT_EQ(deduct(10, "r3", "GET").status, 405);
    EXPECT_EQ(deduct(10, "").body, "error: invalid request id");
    EXPECT_EQ(deduct(10, std::string(65, 'x')).body, "error: invalid request id");
    EXPECT_EQ(service.points(code), points - 20);
}

// Wrong passwords from one address lock it: then even the right one is refused unchecked; another
// address is not affected.
TEST_F(DepositMachineTest, guessingThePasswordIsLimited)
{
    const std::string sync = std::string(kSync) + "?c=" + code;
    const std::string wrong = "Basic " + encodeBase64("131016:guess");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(service.handle(request("GET", sync, wrong), "10.0.0.9").status, 401);
    EXPECT_EQ(service.handle(request("GET", sync, good), "10.0.0.9").status, 401) << "locked";
    EXPECT_EQ(service.handle(request("GET", sync, good), "10.0.0.1").status, 200);
}

} // namespace
