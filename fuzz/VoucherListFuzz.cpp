// The voucher service's list: XML read by position, each voucher's code matched against a scan.
#include "FuzzSupport.h"

#include <BarcodeHelper.h>
#include <VoucherCode.h>
#include <VoucherList.h>

#include <cctype>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const terminal::BarcodeHelper codec = terminal::BarcodeHelper::fromDeployment(fuzz::demoDeployment());
    // The scanned code is made once from the demo voucher key and the number 5001, so matching
    // always runs against a code the codec can read.
    static const std::string scanned = transactions::cards::voucherCodeFor(fuzz::demoDeployment().voucherKey, 5001);
    const std::string_view text = fuzz::textOf(data, size);
    const transactions::cards::VoucherList list = transactions::cards::parseVoucherList(text);
    // Any status other than Ok must come with an empty list, so no caller can meet a voucher from
    // a half-read list.
    fuzz::require(list.status == transactions::cards::VoucherList::Status::Ok || list.vouchers.empty(),
                  "a list that cannot be read holds no voucher");
    // True when a text is empty or starts and ends with a character that is not a space; isspace
    // gets the char as unsigned char, because a negative value is outside its range.
    const auto trimmed = [](const std::string &t) {
        return t.empty() || (!std::isspace(static_cast<unsigned char>(t.front()))
                             && !std::isspace(static_cast<unsigned char>(t.back())));
    };
    for (const auto &voucher : list.vouchers)
        fuzz::require(trimmed(voucher.page) && trimmed(voucher.barcode), "a voucher's texts are trimmed");
    // The scan is matched against every list, readable or not, and only an Ok list may give a
    // page.
    const auto page = transactions::cards::matchingVoucherPage(list, codec, scanned);
    fuzz::require(!page || list.status == transactions::cards::VoucherList::Status::Ok,
                  "only a readable list finds a voucher");
    return 0;
}
