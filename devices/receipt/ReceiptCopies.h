#pragma once

#include <string_view>

namespace devices {

// How many receipts a booking prints: [Printer] PrintCopies when it is 1 or more; otherwise
// two (one for projects whose code begins with "9"), three for project "300019".
int receiptCopies(int printCopies, std::string_view projectCode);

} // namespace devices
