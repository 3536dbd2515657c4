/*
 * Builds the request paths of the voucher list, voucher scan and redemption services and reads the
 * scan and redemption replies. Every path puts the voucher number and project code through the
 * given Scrambler. The redemption path also scrambles a terminal number and adds a TokenChecksum
 * in the clear. voucherScanReason reads XML with QXmlStreamReader. redemptionResultText splits a
 * semicolon reply with split and takes its text from vouchertexts.
 */
#include "VoucherReplies.h"

#include "VoucherTexts.h"

#include <Checksums.h>
#include <CodePage.h>
#include <ReplyList.h>

#include <QByteArray>
#include <QXmlStreamReader>

#include <vector>

namespace transactions::cards {
namespace {

constexpr long long kTerminalOffset = 100'000'000;

// Numbers are scrambled as their decimal text, so 5001 goes in as "5001".
std::string scrambled(const protocol::Scrambler &scrambler, long long number)
{
    return scrambler.Scramble(std::to_string(number));
}

// Empty items are kept and at least one item always comes back: "" gives one empty item, "a;;b"
// gives "a", "" and "b", and a trailing separator adds an empty last item. The views point into
// text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator)
{
    std::vector<std::string_view> items;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        items.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return items;
        from = at + 1;
    }
}

} // namespace

std::string voucherListPath(const protocol::Scrambler &scrambler, std::string_view projectCode, long long number)
{
    return "/vouchers/voucher.dll?project=" + scrambler.Scramble(projectCode)
        + "&voucherid=" + scrambled(scrambler, number);
}

std::string voucherScanPath(const protocol::Scrambler &scrambler, std::string_view projectCode, long long number)
{
    return "/vouchers/voucherscan.dll?id=" + scrambled(scrambler, number) + "&pc=" + scrambler.Scramble(projectCode)
        + "&action=get";
}

std::string redemptionPath(const protocol::Scrambler &scrambler, std::string_view projectCode, long long number,
                           std::string_view terminalCode)
{
    // A terminal code that is no number counts as 0, so "100000123" gives 123 and "SHOP00001"
    // gives -100000000.
    const long long terminal = protocol::toIntDefault(terminalCode, 0) - kTerminalOffset;
    return "/vouchers/redeemvoucher.dll/redeemvoucher2?voucher=" + scrambled(scrambler, number)
        + "&t=" + scrambled(scrambler, terminal)
        + "&checksum=" + protocol::TokenChecksum(std::string(projectCode) + std::to_string(number));
}

std::optional<std::string> voucherScanReason(std::string_view text, const protocol::Scrambler &scrambler)
{
    QXmlStreamReader xml(QByteArray(text.data(), qsizetype(text.size())));
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("invalid"))
        return std::nullopt;
    const QString reason = xml.readElementText();
    if (xml.hasError())
        return std::nullopt;
    return scrambler.Unscramble(protocol::trimmed(reason.toStdString()));
}

std::optional<QString> redemptionResultText(std::string_view reply, int language)
{
    const std::string text = protocol::trimmed(reply);
    const std::vector<std::string_view> items = split(text, ';');
    if (items.size() < 2 || items[0] != "message")
        return std::nullopt;
    // Only the third field is used: "message;1;op;maandag" shows "op", and "message;3" shows empty
    // points.
    const QString value = items.size() > 2 ? terminal::fromWire(items[2]) : QString();
    const std::string_view status = items[1];
    if (status == "3")
        return vouchertexts::redeemed(language, value);
    if (status == "2")
        return vouchertexts::notValidHere(language);
    if (status == "1")
        return vouchertexts::alreadyUsed(language, value);
    return std::nullopt;
}

} // namespace transactions::cards
