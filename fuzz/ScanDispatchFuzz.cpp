// Keys of a wedge reader or of the keyboard hook: translated for the station's project, collected
// into a code and dispatched. The first byte picks the project; every further pair of bytes is one
// key code.
#include "FuzzSupport.h"

#include <BarcodeHelper.h>
#include <KeyCollector.h>
#include <KeyTranslator.h>
#include <ScanDispatch.h>
#include <VoucherHandling.h>

#include <array>

namespace {

// Stations whose keys or codes are read their own way.
constexpr std::array<const char *, 8> kProjects = {"220100", "650104", "650116", "650101",
                                                   "130131", "120629", "140110", "131016"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const terminal::BarcodeHelper barcodes = terminal::BarcodeHelper::fromDeployment(fuzz::demoDeployment());
    static const devices::input::VoucherHandling noVouchers;
    if (size == 0)
        return 0;
    const std::string project = kProjects[data[0] % kProjects.size()];
    devices::input::KeyCollector keys(devices::input::KeyTranslator(project, 4, 6));
    for (std::size_t i = 1; i + 1 < size; i += 2)
        keys.keyDown(data[i] | (data[i + 1] << 8));
    for (const QChar c : keys.buffer())
        fuzz::require(c.isDigit() || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'),
                      "only digits and letters are collected");

    const QString code = keys.take();
    fuzz::require(keys.buffer().isEmpty() && !keys.enterSeen(), "taking the code starts a new one");
    const auto action = devices::input::dispatchScan(code, {project, 1}, barcodes, noVouchers);
    using Kind = devices::input::ScanAction::Kind;
    fuzz::require((action.kind == Kind::TooShort) == (code.size() < devices::input::kShortestCode),
                  "codes of nine characters or fewer are dropped");
    if (action.kind == Kind::LookupCard) {
        fuzz::require(action.lookup.projectCode == project, "a scan is looked up in the station's project");
        fuzz::require(!action.lookup.cardNumber.empty() && !action.lookup.cardCode.empty(),
                      "a lookup carries a card number and a card code");
    }
    return 0;
}
