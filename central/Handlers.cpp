/*
 * Turns each terminal request into a plain-text reply, and routeRequest picks the handler from the
 * kRoutes table by method and exact path. Most handlers read the clock once, then decode the token
 * in the target with m_decoder. A wrong date always gets its own refusal, and any other decode
 * fault gets a fallback reply chosen per service. Store work runs inside guarded with a failure
 * reply, reads use a store from m_pool.acquire, and changes go through m_pool.write. Reply lines
 * are built with m_scrambler, which is made from the same scrambler constants as the decoder.
 */
#include "Handlers.h"

#include "HandlerSupport.h"
#include "Replies.h"
#include "ReplyList.h"
#include "RequestBodies.h"

#include <cstdio>
#include <exception>

namespace central {
namespace {

// One to nine digits, not all zeros: fits a card number.
bool isTypedCardNumber(const std::string &code)
{
    // Empty text, more than nine characters or any non-digit fails here. That leaves no sign or
    // space for std::stoll to accept, and no value it cannot hold.
    if (code.empty() || code.size() > 9 || code.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // An all-zero code such as "000" is refused, while "000123" passes and later reads as card
    // 123.
    return code.find_first_not_of('0') != std::string::npos;
}


// Matched exactly against the target's path without its query, so trailing slashes count:
// "/SW2012/Card/Card4.dll" without its slash gets 404.
constexpr std::string_view kRootPath = "/";
constexpr std::string_view kHealthPath = "/health";
constexpr std::string_view kSettingsPath = "/SW2012/Settings/settings4.dll/";
constexpr std::string_view kCardPath = "/SW2012/Card/Card4.dll/";
constexpr std::string_view kTransactPath = "/SW2012/Transact/Transact11.dll";
constexpr std::string_view kVisitsPath = "/SW2012/Visits/Visits1.dll/";
constexpr std::string_view kErrorLogPath = "/push/logtoserver.dll";
constexpr std::string_view kEmployeePath = "/SW2012/EmployeeLogin/Employee.dll/";
constexpr std::string_view kCustomerPath = "/SW2012/Customer/Customer1.dll/";
constexpr std::string_view kPostcodePath = "/SW2012/Postcode/Postcode.dll/";
constexpr std::string_view kSearchPath = "/SW2012/SearchCustomer/SearchCustomer6.dll/";
constexpr std::string_view kSearchExtPath = "/SW2012/SearchCustomer/SearchCustomerExt9.dll/";
constexpr std::string_view kLinkPath = "/SW2012/LinkCustomer/LinkCustomer6.dll/";
constexpr std::string_view kConfirmLinkPath = "/SW2012/ConfirmLink/ConfirmLink2.dll/";
constexpr std::string_view kMergePath = "/SW2012/MergeBalances/MergeBalances.dll/";
constexpr std::string_view kSendEmailPath = "/push/SendEmailTemplate.dll/sendEmail";
constexpr std::string_view kSendAppDataPath = "/push/SendEmailTemplate.dll/sendAppData";
constexpr std::string_view kVehiclePath = "/SW2012/Automotive/Automotive.dll/";
constexpr std::string_view kProductPath = "/piston/ProductBarcode3.dll";
constexpr std::string_view kChipTransferPath = "/webservices/transfercard/transfercard5.dll/transfer";
constexpr std::string_view kPartnerTransferPath = "/webservices/transfercard/transfercard.dll/transfer";
constexpr std::string_view kVoucherListPath = "/vouchers/voucher.dll";
constexpr std::string_view kVoucherScanPath = "/vouchers/voucherscan.dll";
constexpr std::string_view kRedeemVoucherPath = "/vouchers/redeemvoucher.dll/redeemvoucher2";

// Token errors of the card service that the terminal shows as "Error <code>".
constexpr int kCardServiceFailure = 1000;
// Sent when the card token fails to decode for any reason other than its date, while
// kCardServiceFailure answers a failure during the store work.
constexpr int kCardTokenInvalid = 1001;

} // namespace

// Members are set up in declaration order, so m_config already holds the moved config when
// m_decoder and m_scrambler read its scrambler constants. Declaring either of them before m_config
// would make them read a moved-from value.
CentralService::CentralService(StorePool &pool, ServiceConfig config)
    : m_pool(pool),
      m_config(std::move(config)),
      m_employeeGuesses(std::make_unique<GuessLimit>(kEmployeeGuessRules)),
      m_clientGuesses(std::make_unique<GuessLimit>(kClientGuessRules)),
      m_decoder(m_config.scrambler),
      m_scrambler(m_config.scrambler)
{
    // A config whose clock was set to an empty function falls back to the real time, because every
    // handler calls m_config.clock() unchecked.
    if (!m_config.clock)
        m_config.clock = protocol::Timestamp::now;
}

// Answers "version=0" for a token that fails to decode (other than on its date), an unknown
// project, version 0, a terminal not of the project, or a failure inside guarded. Only a known
// terminal's call is recorded.
Reply CentralService::settings(std::string_view target, std::string_view body) const
{
    // Read once, so the date check, the recorded call and the reply all use the same moment.
    const protocol::Timestamp now = m_config.clock();
    const auto decoded = m_decoder.decodeSettings(idOf(target), now);
    if (decoded.fault == TokenFault::WrongDate)
        return errorCode(Refusal::kWrongDate);
    if (!decoded.ok())
        return line("version=0");
    const SettingsRequest &request = decoded.value;
    return guarded("version=0", [&] {
        auto store = m_pool.acquire();
        const auto version = store->settingsVersion(request.projectCode);
        if (!version || *version == 0 || !store->terminalBelongsTo(request.terminalCode, request.projectCode))
            return line("version=0");
        const std::vector<std::string> posted = decodeFormLines(body);
        // The posted lines are joined under kMaxStoredSettingsLines before they are stored, while
        // the full list still feeds postedLanguageId below.
        const std::string kept = joinedWithLimit(posted, kMaxStoredSettingsLines);
        // The write runs through the pool apart from the store acquired above, which is only read
        // from.
        m_pool.write([&](Store &writer) {
            writer.recordSettingsCall(request.terminalCode, request.programVersion, kept, now);
        });
        // The settings are read after the call has been recorded, from the same read store.
        return lines(settingsReplyLines(*version, store->projectSettings(request.projectCode),
                                        postedLanguageId(posted), m_scrambler));
    });
}

// Candidates are tried by their own kind first, and a failed code is then retried as a typed card
// number. A card that is found but belongs to another project is refused rather than shown.
Reply CentralService::cardLookup(std::string_view target) const
{
    const protocol::Timestamp now = m_config.clock();
    const auto decoded = m_decoder.decodeCardLookup(idOf(target), now);
    if (decoded.fault == TokenFault::WrongDate)
        return errorCode(Refusal::kWrongDate);
    if (!decoded.ok())
        return errorCode(kCardTokenInvalid);
    const CardLookupRequest &request = decoded.value;
    return guarded("ERROR=" + std::to_string(kCardServiceFailure), [&] {
        auto store = m_pool.acquire();
        std::optional<CardView> view;
        // Candidates are tried in the order the token lists them, and the first card found wins.
        for (const CardKey &key : request.candidates) {
            view = key.byNumber() ? store->cardByNumber(key.number(), now.year)
                                  : store->cardByCode(key.cardCode, request.projectCode, now.year);
            if (view)
                break;
        }
        // Staff often type the number printed on the card instead of scanning its code: a code
        // that matches no card but reads as a card number finds that card.
        for (std::size_t i = 0; !view && i < request.candidates.size(); ++i) {
            const CardKey &key = request.candidates[i];
            if (!key.byNumber() && isTypedCardNumber(key.cardCode))
                view = store->cardByNumber(std::stoll(key.cardCode), now.year);
        }
        if (!view)
            return errorCode(Refusal::kUnknownCard);
        if (view->card.projectCode != request.projectCode)
            return errorCode(Refusal::kOtherProject);
        return lines(cardReplyLines(*view, m_scrambler));
    });
}

// A token that fails as a booking only on its form is tried as a gift card conversion before it is
// refused with kSettings.
Reply CentralService::booking(std::string_view target) const
{
    const protocol::Timestamp now = m_config.clock();
    const std::string_view token = queryOf(target);
    const auto decoded = m_decoder.decodeBooking(token, now);
    if (decoded.fault == TokenFault::WrongDate)
        return errorCode(Refusal::kWrongDate);
    // A gift card conversion comes the same way, with direction "2" and fields 1 to 24.
    if (decoded.fault == TokenFault::Malformed)
        if (const auto conversion = m_decoder.decodeConversion(token, now); conversion.ok())
            return giftConversion(conversion.value, token);
    if (!decoded.ok())
        return errorCode(Refusal::kSettings);
    return guarded("ERROR=" + std::to_string(Refusal::kServiceFailure), [&] {
        // The canonical form of the raw token is handed to book together with the decoded block.
        const std::string requestKey = canonicalBookingToken(token);
        BookingOutcome outcome;
        m_pool.write([&](Store &writer) { outcome = writer.book(decoded.value, requestKey, now); });
        if (outcome.refusal != 0)
            return errorCode(outcome.refusal);
        // The casino projects' terminals read "booked|new balance".
        const std::string &project = decoded.value.projectCode;
        // With 5 booked and a new balance of 40, these projects get "SUCCESS=5|40" and all others
        // get "SUCCESS=40;BOOKED=5".
        if (project == "021119" || project == "021120")
            return line("SUCCESS=" + std::to_string(outcome.booked) + "|" + std::to_string(outcome.newBalance));
        return line("SUCCESS=" + std::to_string(outcome.newBalance) + ";BOOKED=" + std::to_string(outcome.booked));
    });
}

// Uses the same token form as booking, but a malformed token has no conversion fallback here.
Reply CentralService::visit(std::string_view target) const
{
    const protocol::Timestamp now = m_config.clock();
    const auto decoded = m_decoder.decodeBooking(queryOf(target), now);
    if (decoded.fault == TokenFault::WrongDate)
        return errorCode(Refusal::kWrongDate);
    if (!decoded.ok())
        return errorCode(Refusal::kSettings);
    return guarded("ERROR=" + std::to_string(Refusal::kServiceFailure), [&] {
        VisitOutcome outcome;
        m_pool.write([&](Store &writer) { outcome = writer.registerVisit(decoded.value, now); });
        if (outcome.refusal != 0)
            return errorCode(outcome.refusal);
        return line("SUCCESS=" + std::to_string(outcome.visitCount));
    });
}

// Replies "ok" in every case, whether the report was kept, refused or failed to store, so the
// sender learns nothing from the answer.
Reply CentralService::errorLog(std::string_view body, std::string_view remote) const
{
    const auto record = parseErrorRecord(body);
    // Only reports that carry the configured key are kept (never the key itself). Without a key
    // nothing is kept: anyone could otherwise push the real reports out of the log.
    if (m_config.errorReportKey.empty() || !record || record->apiKey != m_config.errorReportKey)
        return line("ok");
    return guarded("ok", [&] {
        // The clock is read only once the key has matched.
        const protocol::Timestamp now = m_config.clock();
        m_pool.write([&](Store &writer) {
            writer.recordErrorReport(record->project, record->program, record->error, remote, now);
        });
        return line("ok");
    });
}

// Not wrapped in guarded: the exception text goes to stderr and the caller gets 503 instead of an
// in-band error line.
Reply CentralService::health() const
{
    try {
        m_pool.acquire()->ping();
        return {200, "ok\r\n"};
    } catch (const std::exception &e) {
        std::fprintf(stderr, "stampcentral: health check: %s\n", e.what());
        return {503, "database unavailable\r\n"};
    }
}

namespace {

// A plain function pointer, which the captureless lambdas below convert to, so the table can be
// constexpr.
struct Route {
    std::string_view method;
    std::string_view path;
    Reply (*serve)(const CentralService &service, const HttpRequest &request, std::string_view remote);
};

// Each entry pairs one method with one path, and a path listed under another method is not found.
constexpr Route kRoutes[] = {
    {"GET", kRootPath,
     [](const CentralService &, const HttpRequest &, std::string_view) -> Reply {
         return {200, "stampcentral is running\r\n"};
     }},
    {"GET", kHealthPath, [](const CentralService &s, const HttpRequest &, std::string_view) { return s.health(); }},
    {"GET", kCardPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.cardLookup(r.target); }},
    {"POST", kSettingsPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.settings(r.target, r.body); }},
    {"POST", kTransactPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.booking(r.target); }},
    {"POST", kVisitsPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.visit(r.target); }},
    {"POST", kCustomerPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.saveCustomer(r.target, r.body); }},
    {"POST", kPostcodePath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.postcode(r.target); }},
    {"POST", kSearchPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) {
         // The same handler serves both search paths, and only the form differs.
         return s.searchCustomers(r.target, r.body, SearchForm::Plain);
     }},
    {"POST", kSearchExtPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) {
         return s.searchCustomers(r.target, r.body, SearchForm::Extended);
     }},
    {"POST", kLinkPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.linkCustomer(r.target, r.body); }},
    {"POST", kConfirmLinkPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.confirmLink(r.target); }},
    {"POST", kMergePath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.mergeBalances(r.target); }},
    {"POST", kErrorLogPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view remote) { return s.errorLog(r.body, remote); }},
    {"POST", kSendEmailPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.sendEmail(r); }},
    {"GET", kSendAppDataPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.sendAppData(r.target); }},
    {"GET", kChipTransferPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) {
         // Both transfer paths go to cardTransfer with the whole request, and only the kind
         // differs.
         return s.cardTransfer(r, TransferKind::ChipToBarcode);
     }},
    {"GET", kPartnerTransferPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) {
         return s.cardTransfer(r, TransferKind::Partner);
     }},
    {"GET", kVoucherListPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.voucherList(r.target); }},
    {"GET", kVoucherScanPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.voucherScan(r.target); }},
    {"GET", kRedeemVoucherPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.redeemVoucher(r.target); }},
    {"POST", kEmployeePath,
     [](const CentralService &s, const HttpRequest &r, std::string_view remote) {
         // Only the id part of the target reaches the employee service, along with the client
         // address its guess limits count by.
         return s.employeeLogin(idOf(r.target), remote);
     }},
    {"POST", kVehiclePath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.vehicle(r.target); }},
    {"POST", kProductPath,
     [](const CentralService &s, const HttpRequest &r, std::string_view) { return s.product(r.target); }},
};

} // namespace

// Scans kRoutes in order and compares the method case-sensitively. A lowercase "get" or a known
// path with the wrong method ends in 404 like any unknown path.
Reply routeRequest(const CentralService &service, const HttpRequest &request, std::string_view remote)
{
    const std::string_view path = request.path();
    for (const Route &route : kRoutes)
        if (route.method == request.method && route.path == path)
            return route.serve(service, request, remote);
    return {404, "not found\r\n"};
}

} // namespace central
