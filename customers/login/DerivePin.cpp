/*
 * Derives the local PIN from an employee number and the table. The sign is dropped, and 7 becomes
 * "0007", which multiplies table[0] by table[7]. The product is then scaled into four digits.
 */
#include "DerivePin.h"

#include <string>

namespace customers {

int DerivePin(const PinTable &table, long long number)
{
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    const int first = (digits[0] - '0') * 10 + (digits[1] - '0');
    const int second = (digits[2] - '0') * 10 + (digits[3] - '0');
    long long pin = static_cast<long long>(table[first]) * table[second];
    while (pin > 9999)
        pin /= 10;
    while (pin > 0 && pin < 1000)
        pin *= 10;
    return static_cast<int>(pin);
}

} // namespace customers
