// The 14-character voucher code.
#include "FuzzSupport.h"

#include <BarcodeHelper.h>

#include <algorithm>

// Decodes any text as a voucher code with the demo deployment's codec, built once for every run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const terminal::BarcodeHelper codec = terminal::BarcodeHelper::fromDeployment(fuzz::demoDeployment());
    const std::string voucher = codec.decodeVoucher(fuzz::textOf(data, size));
    // The result is either empty for a rejected code or exactly 12 characters from 0-9 and A-F,
    // with no lower-case letters.
    fuzz::require(voucher.empty() || (voucher.size() == 12 && std::all_of(voucher.begin(), voucher.end(), [](char c) {
                                          return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
                                      })),
                  "a voucher is 12 upper-case hexadecimal characters");
    return 0;
}
