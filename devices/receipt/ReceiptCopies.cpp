/*
 * A PrintCopies of 1 or more is used as is. Otherwise the count is 1, plus 1 outside the nine
 * series, plus the project rule's extra copies.
 */
#include "ReceiptCopies.h"

#include "ReceiptProjectRules.h"

#include <ProjectGroups.h>

namespace devices {

int receiptCopies(int printCopies, std::string_view projectCode)
{
    if (printCopies >= 1)
        return printCopies;
    int copies = 1;
    if (!projects::isNineSeries(projectCode))
        ++copies;
    return copies + receiptProjectRule(projectCode).extraCopies;
}

} // namespace devices
