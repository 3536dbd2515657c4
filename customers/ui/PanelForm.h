#pragma once

#include <CustomerForm.h>
#include <CustomerReplies.h>

#include <TerminalSettings.h>

#include <map>
#include <string>

namespace terminal {
class CustomerPanel;
}

namespace customers {

// The customer panel's values as the checks and the save request read them.
CustomerForm readCustomerForm(const terminal::CustomerPanel &panel, const terminal::TerminalSettings &settings);

// The postcode table's address into the panel: street and city, the province of that name (none
// when no item matches) and the country "Nederland".
void fillAddress(terminal::CustomerPanel &panel, const PostcodeAddress &address);

} // namespace customers
