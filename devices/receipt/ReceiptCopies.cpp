#include "ReceiptCopies.h"

#include "ReceiptProjectRules.h"

namespace devices {

int receiptCopies(int printCopies, std::string_view projectCode)
{
    if (printCopies >= 1)
        return printCopies;
    int copies = 1;
    if (!projectCode.starts_with('9'))
        ++copies;
    return copies + receiptProjectRule(projectCode).extraCopies;
}

} // namespace devices
