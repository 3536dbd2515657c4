// The deposit machine's card code as a reader delivers it, and the service's reply: the code is
// cut, its card number taken, the two requests built, the reply checked.
#include "FuzzSupport.h"

#include <DepositCode.h>
#include <DepositService.h>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromLatin1(fuzz::textOf(data, size));
    const QString cut = projects::partners::cutDepositCode(text);
    fuzz::require(cut.size() <= 16, "cut to 16");
    fuzz::require(projects::partners::depositCardNumber(cut).size() <= 6, "six characters");
    (void)projects::partners::depositReplyOk(text);

    const projects::partners::DepositService service({"127.0.0.1:9", "u", "p"}, {}, {}, {});
    const std::string sync = service.syncUrl(cut);
    const std::string query = sync.substr(sync.find("?c=") + 3);
    // The code cannot end the parameter or add one.
    fuzz::require(query.find_first_of("&#? ") == std::string::npos, "code stays one parameter");
    const std::string deduct = service.deductUrl(12, cut, cut);
    fuzz::require(std::count(deduct.begin(), deduct.end(), '&') == 2, "three parameters");
    return 0;
}
