#pragma once

#include "CustomerForm.h"
#include "CustomerValidation.h"

#include <Scrambler.h>

#include <optional>
#include <string>
#include <vector>

namespace customers {

struct SaveContext {
    bool newCustomer = false;
    int language = 1;
    std::string projectCode;
    int organizationId = 0;
    bool automotive = false;
    int referrerCardNumber = 0; // the card that brought this new customer in; 0 for none
};

// A field whose text the customer service could not take as it is: longer than the service
// stores, a character that separates the fields of the service's replies (so the stored text would
// break a later search or link reply), a control character, or a character the single-byte wire
// cannot carry. The first such field, with the text shown at it; nothing when every field is fine.
std::optional<FieldWarning> checkFieldsForWire(const CustomerForm &form, int language);

// The save request of Customer1 as KEY=value lines in the service's order; values scrambled
// except NEWCUSTOMER, CUSTOMERPOINTSPERUNIT and the END lines.
std::vector<std::string> customerSaveLines(const CustomerForm &form, const SaveContext &context,
                                           const protocol::Scrambler &scrambler);

// The referrer's card number taken by a save: new customers brought in by a card of number 1 or
// more; 0 otherwise.
int referrerForSave(bool newCustomer, int referrerCardNumber);

} // namespace customers
