#include "ReceiptCopies.h"

namespace devices {

int receiptCopies(int printCopies, std::string_view projectCode)
{
    if (printCopies >= 1)
        return printCopies;
    int copies = 1;
    if (!projectCode.starts_with('9'))
        ++copies;
    if (projectCode == "300019")
        ++copies;
    return copies;
}

} // namespace devices
