// The customer save's body as the service receives it: form lines, values scrambled.
#include "FuzzSupport.h"

#include <CustomerRequests.h>
#include <RequestBodies.h>

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const protocol::Scrambler scrambler = fuzz::demoScrambler();
    // Splits the body into form lines and reads the values with the demo scrambler; input that
    // does not make a save ends at once.
    const auto save = central::parseCustomerSave(central::decodeFormLines(fuzz::textOf(data, size)), scrambler);
    if (!save)
        return 0;
    const central::CustomerRecord &c = save->customer;
    fuzz::require(save->cardNumber > 0, "a save names a card");
    fuzz::require(!c.name.empty() && c.name.size() <= 50, "the surname is there and fits");
    fuzz::require(c.genderId >= 0 && c.genderId <= 2, "the gender is stored as 0..2");
    // Each stored text is scanned for the '|' separator and for any byte below 0x20, with the char
    // cast to unsigned so that bytes from 0x80 up are not taken as negative.
    for (const std::string *text : {&c.name, &c.street, &c.city, &c.email, &c.reference})
        fuzz::require(std::none_of(text->begin(), text->end(),
                                   [](char ch) { return ch == '|' || static_cast<unsigned char>(ch) < 0x20; }),
                      "stored texts hold no separator or control character");
    // A birth date, when present, is exactly ten characters long.
    fuzz::require(c.birthDate.empty() || c.birthDate.size() == 10, "a birth date is a day");
    return 0;
}
