// The voucher services: the project's voucher list (XML, pages in Base64), the scan check that
// says why a voucher is not valid, and the redemption, which books a voucher once.
#include "Handlers.h"

#include "HandlerSupport.h"
#include "Base64.h"
#include "Store.h"

#include <Checksums.h>

#include <optional>

namespace central {
namespace {

// Added to the terminal number before the redemption is booked, so terminal 7 is passed on as
// 100000007.
constexpr long long kTerminalOffset = 100'000'000;

// Accepts an optional leading minus followed only by digits, twelve characters at most, so the
// value stays far inside long long and stoll never sees a non-digit: "-42" gives -42, while "",
// "-", "+5" and "12a" give nullopt.
std::optional<long long> numberOf(std::string_view text)
{
    if (text.empty() || text.size() > 12)
        return std::nullopt;
    std::size_t at = text[0] == '-' ? 1 : 0;
    if (at == text.size())
        return std::nullopt;
    for (std::size_t i = at; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
    return std::stoll(std::string(text));
}

// Voucher codes are hexadecimal; anything else never reaches the list.
std::string xmlSafe(std::string_view text)
{
    // Keeps only letters, digits, '+', '/' and '=', so characters such as '<' or '&' cannot break
    // the surrounding XML.
    std::string out;
    for (char c : text)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '+' || c == '/'
            || c == '=')
            out += c;
    return out;
}

// Error bodies and lists alike go out with status 200; callers tell them apart by the XML element.
Reply xml(std::string text)
{
    return {200, std::move(text)};
}

} // namespace

Reply CentralService::voucherList(std::string_view target) const
{
    const std::optional<std::string_view> project = queryValue(target, "project");
    // Without a project parameter nothing is unscrambled and the store is not touched.
    if (!project)
        return xml("<?xml version=\"1.0\"?>\r\n<ERROR>project</ERROR>\r\n");
    const std::string projectCode = m_scrambler.Unscramble(*project);
    // The store work runs inside guarded, with the service error element passed as its alternative
    // body.
    return guarded("<ERROR>service</ERROR>", [&] {
        std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VOUCHERS>";
        // Each of the project's vouchers becomes one VOUCHER element holding its page in Base64
        // and its filtered code; a project with no vouchers yields an empty VOUCHERS element.
        for (const VoucherRecord &v : m_pool.acquire()->vouchersOf(projectCode))
            body += "<VOUCHER><HTML>" + encodeBase64(v.page) + "</HTML><BARCODE>" + xmlSafe(v.code) + "</BARCODE></VOUCHER>";
        body += "</VOUCHERS>\r\n";
        return xml(std::move(body));
    });
}

Reply CentralService::voucherScan(std::string_view target) const
{
    // A missing id or pc parameter is unscrambled as an empty string; for the id, numberOf then
    // gives nullopt.
    const std::optional<long long> number = numberOf(m_scrambler.Unscramble(queryValue(target, "id").value_or("")));
    const std::string projectCode = m_scrambler.Unscramble(queryValue(target, "pc").value_or(""));
    if (!number)
        return xml("<?xml version=\"1.0\"?>\r\n<ERROR>id</ERROR>\r\n");
    return guarded("<ERROR>service</ERROR>", [&] {
        const std::optional<VoucherRecord> v = m_pool.acquire()->voucher(*number);
        std::string reason;
        // The checks run in a fixed order (unknown, other project, already redeemed), and the
        // first match decides; the reason is always wrapped in an invalid element and scrambled.
        if (!v)
            reason = "Voucher onbekend";
        else if (v->projectCode != projectCode)
            reason = "Voucher hoort bij een ander programma";
        else if (!v->redeemedAt.empty())
            reason = "Voucher is al gebruikt op " + v->redeemedAt;
        else
            reason = "Voucher is geldig maar niet gevonden";
        return xml("<?xml version=\"1.0\"?>\r\n<invalid>" + m_scrambler.Scramble(reason) + "</invalid>\r\n");
    });
}

Reply CentralService::redeemVoucher(std::string_view target) const
{
    const std::optional<long long> number =
        numberOf(m_scrambler.Unscramble(queryValue(target, "voucher").value_or("")));
    const std::optional<long long> terminal = numberOf(m_scrambler.Unscramble(queryValue(target, "t").value_or("")));
    // The checksum is compared as sent, without unscrambling.
    const std::string checksum(queryValue(target, "checksum").value_or(""));
    // A missing or malformed voucher or terminal number answers status 0 with an empty value.
    if (!number || !terminal)
        return line("message;0;");
    return guarded("message;0;", [&] {
        // An unknown voucher and a checksum mismatch both answer status 2 before anything is
        // written; for project "220100" and voucher 42 the checksum is computed over "22010042".
        const std::optional<VoucherRecord> v = m_pool.acquire()->voucher(*number);
        // The checksum ties the request to the voucher's own project.
        if (!v || protocol::TokenChecksum(v->projectCode + std::to_string(*number)) != checksum)
            return line("message;2;");
        RedeemOutcome outcome;
        // The redemption goes through the pool's writer; outcome is filled inside the callback and
        // read only after write returns.
        m_pool.write([&](Store &writer) {
            outcome = writer.redeemVoucher(*number, *terminal + kTerminalOffset, m_config.clock());
        });
        // The reply line is "message;", the numeric status, ";", and the outcome's value.
        return line("message;" + std::to_string(static_cast<int>(outcome.status)) + ";" + outcome.value);
    });
}

} // namespace central
