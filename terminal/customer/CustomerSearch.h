#pragma once

#include <QString>

#include <optional>
#include <string>

namespace terminal {

struct CustomerSearchRequest {
    std::string projectCode;
    int language = 1;
    bool extended = false; // the extended search (Dutch); the plain one otherwise
};

// The customer search a master card opens: the user picks a customer and the terminal goes on
// with that customer's card. Nothing when the search is not confirmed.
class CustomerSearch {
public:
    virtual ~CustomerSearch() = default;
    virtual std::optional<QString> chooseCardNumber(const CustomerSearchRequest &request) = 0;
};

} // namespace terminal
