// The postcode file loaded with --postcodes.
#include "FuzzSupport.h"

#include <CustomerRequests.h>
#include <PostcodeTable.h>

#include <algorithm>
#include <variant>

// Parses any bytes as the postcode file and checks the rules every accepted range must keep; a
// rejected file only has to name a line from 1 up and give a message.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const auto parsed = central::parsePostcodeCsv(fuzz::textOf(data, size));
    // The result holds either one error or the whole list of ranges, so after a failure no range
    // is checked at all.
    if (const auto *error = std::get_if<central::PostcodeCsvError>(&parsed)) {
        fuzz::require(error->line >= 1 && !error->message.empty(), "an error names its line");
        return 0;
    }
    for (const central::PostcodeRange &r : std::get<std::vector<central::PostcodeRange>>(parsed)) {
        fuzz::require(central::normalisedPostcode(r.postcode) == r.postcode, "postcodes are stored normalised");
        fuzz::require(r.firstNumber >= 1 && r.firstNumber <= r.lastNumber, "ranges run upwards");
        fuzz::require(!r.street.empty() && !r.city.empty(), "street and city are there");
        // A '|' in street, city or province would split the postcode reply's segments in the wrong
        // place, so none may hold one.
        for (const std::string *text : {&r.street, &r.city, &r.province})
            fuzz::require(text->find('|') == std::string::npos, "no reply separator");
    }
    return 0;
}
