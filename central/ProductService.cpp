// The product service of the car-credit programme: a scanned product code on the terminal's
// price list, as plain KEY=value lines.
#include "DemoDataPartners.h"
#include "HandlerSupport.h"

#include <algorithm>

namespace central {
namespace {

// The unscrambled product id is these three parts back to back: 6 + 6 + 10 = 22 characters.
constexpr std::size_t kProjectLength = 6;
constexpr std::size_t kPriceListLength = 6;
constexpr std::size_t kCodeLength = 10;

} // namespace

Reply CentralService::product(std::string_view target) const
{
    const std::string block = m_scrambler.Unscramble(idOf(target));
    if (block.size() != kProjectLength + kPriceListLength + kCodeLength)
        return line("ERROR=1");
    // The first six characters are not read. A price list that is not a number in 0..999999 leaves
    // priceList empty, so no product matches and the reply is ERROR=1.
    const auto priceList = protocol::readInt(std::string_view(block).substr(kProjectLength, kPriceListLength), {0, 999999});
    // The code is the last ten characters and is compared exactly, case and any padding included.
    const std::string_view code = std::string_view(block).substr(kProjectLength + kPriceListLength);
    const auto products = demoProducts();
    const auto found = std::find_if(products.begin(), products.end(), [&](const DemoProduct &p) {
        return priceList && p.priceList == *priceList && p.code == code;
    });
    if (found == products.end())
        return line("ERROR=1");
    return lines({"ID=" + std::to_string(found->id), "name=" + std::string(found->name),
                  "description=" + std::string(found->description), "price=" + std::to_string(found->price),
                  "rewardpercentage=" + std::to_string(found->rewardPercentage), "vat=" + std::to_string(found->vat)});
}

} // namespace central
