/*
 * Decides what a code collected from keys leads to. dispatchScan tries its checks in a fixed order
 * and the first match wins: length limits, the project's own formats (ten-character card numbers,
 * zpw codes, deposit card lengths), this project's card barcodes through the BarcodeHelper,
 * vouchers, and finally barcodes of another project. The project's InputProjectRule is fetched
 * once per scan and shapes each step. cardBarcode turns an accepted barcode into a lookup by raw
 * code, by the code taken as a number, or by its decoded six-digit card number.
 */
#include "ScanDispatch.h"

#include "InputProjectRules.h"

#include <LanguageTexts.h>
#include <MainLoopRules.h>
#include <ReplyList.h>
#include <Stamps.h>

#include <algorithm>
#include <iterator>

namespace devices::input {
namespace {

using Kind = ScanAction::Kind;

// Picked by language id; the null slots are languages without their own text, and the tests expect
// language 4 to give the English one.
constexpr terminal::LanguageTexts kProjectInvalid{
    {u"Project ongeldig", u"Project is invalid", nullptr, nullptr, nullptr, nullptr, u"Progetto non è valido"}};

constexpr int kCardNumberDigits = 6;
constexpr int kZpwLength = 15;
// On projects whose rule sets depositCardCodes, a code of either length is a deposit card code; 17
// characters, for example, are not.
constexpr int kDepositCodeLengths[] = {16, 20};

ScanAction lookup(const std::string &project, std::string cardNumber, std::string cardCode)
{
    return {.kind = Kind::LookupCard, .lookup = {project, std::move(cardNumber), std::move(cardCode)}};
}

std::string wire(const QString &text)
{
    // Lookups take Latin-1 bytes; QString::toLatin1 turns characters outside Latin-1 into '?'.
    return text.toLatin1().toStdString();
}

// The projects whose card barcodes are decoded to a card number (the others look them up by code).
bool decodesBarcodes(const InputProjectRule &rule, const std::string &project)
{
    // zpw projects, projects whose barcode is the card number, and the 65 series never decode;
    // cardBarcode and the other-project check in dispatchScan both rely on this choice.
    return !rule.zpwCodes && !rule.barcodeIsCardNumber && !terminal::mainloop::isSixtyFiveSeries(project);
}

ScanAction cardBarcode(const std::string &code, const InputProjectRule &rule, const ScanContext &context,
                       const terminal::BarcodeHelper &barcodes)
{
    const std::string &project = context.projectCode;
    // The barcode itself is the card number, with no card code.
    if (rule.barcodeIsCardNumber)
        return lookup(project, code, std::string(protocol::kNoCardCode));
    if (decodesBarcodes(rule, project)) {
        const auto decoded = barcodes.decode(code);
        // A barcode that decodes to another project stops here with the message; no lookup is
        // made.
        if (decoded && decoded->projectCode != project)
            return {.kind = Kind::ProjectInvalid, .message = projectInvalidMessage(context.language)};
        // The decoded number is zero-filled to six digits: "4711" becomes "004711".
        if (decoded)
            return lookup(project, protocol::zeroFill(decoded->cardNumber, kCardNumberDigits),
                          std::string(protocol::kNoCardCode));
    }
    // Otherwise, also when decoding fails, the card number is unknown and the raw barcode is the
    // card code of the lookup.
    return lookup(project, std::string(terminal::kUnknownCardNumber), code);
}

// A 14-digit barcode that reads as a card of another project (a card number above 0).
bool barcodeOfAnotherProject(const std::string &code, const std::string &project,
                             const terminal::BarcodeHelper &barcodes)
{
    const auto decoded = barcodes.decode(code);
    // A card number that reads as 0, or does not parse and so falls back to the default 0, is no
    // card.
    return decoded && decoded->projectCode != project && protocol::toIntDefault(decoded->cardNumber, 0) > 0;
}

} // namespace

QString projectInvalidMessage(int language)
{
    return kProjectInvalid.pick(language);
}

ScanAction dispatchScan(const QString &code, const ScanContext &context, const terminal::BarcodeHelper &barcodes,
                        const VoucherHandling &vouchers)
{
    const qsizetype length = code.size();
    // Nine characters or fewer end here; exactly kShortestCode characters are handled next as card
    // data.
    if (length < kShortestCode)
        return {.kind = Kind::TooShort};
    const std::string &project = context.projectCode;
    const InputProjectRule rule = inputProjectRule(project);

    if (length == kShortestCode) {
        // For example "9988123456" on a project with this rule looks up card "123456".
        if (rule.tenCharactersAreCardNumber)
            return lookup(project, wire(code.right(kCardNumberDigits)), std::string(protocol::kNoCardCode));
        return {.kind = Kind::CardDataReceived, .code = code};
    }
    // Lengths 11 to 13 end here on projects with this rule, before any barcode check.
    if (length <= 13 && rule.ignoresElevenToThirteen)
        return {.kind = Kind::Ignore};

    const std::string bytes = wire(code);
    // Exactly 15 characters with "zpw" in any case at positions 6 to 8: the five characters after
    // it are the card number, so "123456zpw54321x" gives "54321".
    if (rule.zpwCodes && length == kZpwLength && code.mid(6, 3).compare(QLatin1String("zpw"), Qt::CaseInsensitive) == 0)
        return lookup(project, wire(code.mid(9, 5)), std::string(protocol::kNoCardCode));
    if (rule.depositCardCodes && std::ranges::find(kDepositCodeLengths, length) != std::end(kDepositCodeLengths))
        return lookup(project, bytes, std::string(protocol::kNoCardCode));
    // This check comes before the voucher check, so a code accepted as this project's barcode is a
    // card even if it could also be a voucher.
    if (barcodes.check(bytes, project))
        return cardBarcode(bytes, rule, context, barcodes);
    if (vouchers.isVoucher(code))
        return {.kind = Kind::Voucher, .code = code};
    // A card of another project says so rather than doing nothing.
    if (decodesBarcodes(rule, project) && barcodeOfAnotherProject(bytes, project, barcodes))
        return {.kind = Kind::ProjectInvalid, .message = projectInvalidMessage(context.language)};
    // Codes that match nothing, such as 16 characters on a project without deposit codes, are
    // dropped.
    return {.kind = Kind::Ignore};
}

} // namespace devices::input
