#pragma once

#include "PostcodeTable.h"
#include "Records.h"
#include "Scrambler.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace central {

// Reply lines of the card service: every card key, the parent account when there is one, and
// the holder's keys when a customer is linked (only the category for an anonymous customer).
// Values are scrambled except CARDYEARVISITS, BLACKLIST and CUSTOMERCATEGORYID.
std::vector<std::string> cardReplyLines(const CardView &view, const protocol::Scrambler &scrambler);

// Reply lines of the settings service: "version=<n>" first, then the project's keys in their
// stored order. `event` is scrambled, and so is every item of the lists custextra1..8 (items
// separated by "</e>"). A language chosen at the terminal (its posted LanguageId) wins over the
// project's.
std::vector<std::string> settingsReplyLines(int version, const std::vector<Setting> &settings,
                                            std::optional<int> postedLanguageId,
                                            const protocol::Scrambler &scrambler);

// Postcode lookup: "street=<street>|city=<city>|province=<province>", plain.
std::string postcodeReplyLine(const PostcodeRange &range);

// One row of the extended search: Scramble of card number, name, gender, postcode, house number
// and reference joined by ";;;". The name reads "surname, first name prefix"; the gender as the
// form shows it ("Man", "Vrouw"; the form is used in Dutch only).
std::string searchRowLine(long long cardNumber, const CustomerRecord &customer, const protocol::Scrambler &scrambler);

// The link service's answer for the one customer found, plain:
// "SUCCESS=id=<id>|name=...|firstname=...|firstletters=...|nameadd=...|date_birth=dd-mm-yyyy|
// id__gender=...|postcode=...|street=...|streetnbr=...|city=...".
std::string linkReplyLine(const CustomerRecord &customer);

} // namespace central
