// Bodies the service receives: posted settings lines and the program-error record.
#include "FuzzSupport.h"

#include <RequestBodies.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view body = fuzz::textOf(data, size);

    // The language and the joined text both come from the same decoded lines, so a fault in
    // decoding shows in both checks.
    const std::vector<std::string> lines = central::decodeFormLines(body);
    const auto language = central::postedLanguageId(lines);
    fuzz::require(!language || (*language >= 0 && *language <= 6), "a posted language is 0..6");
    // A limit of 0 must give an empty text; 17 cuts almost any longer input, and 4096 leaves most
    // inputs whole.
    for (const std::size_t limit : {std::size_t(0), std::size_t(17), std::size_t(4096)})
        fuzz::require(central::joinedWithLimit(lines, limit).size() <= limit, "joined lines keep the limit");

    (void)central::parseErrorRecord(body);
    // The error record is read both from the whole body and from each decoded line alone.
    for (const std::string &line : lines)
        (void)central::parseErrorRecord(line);
    return 0;
}
