#pragma once

// The build's configuration of the about box: the maker's and the distributors' contact data,
// the edition words, logos and rights lines (AboutData.cpp). Change them there for a delivery.
#include "AboutFacts.h"

#include <string_view>

namespace about::data {

struct ContactRow {
    const char16_t *email;
    const char16_t *phone;
    const char16_t *url;
};

struct EditionRow {
    Edition edition;
    const char16_t *word; // in the program file's name, letter case ignored
    ContactRow contact;
    const char16_t *logo;
    const char16_t *rights; // nullptr: the maker's rights line
};

struct DistributorRow {
    int language;
    bool fiveAsThirdDigit; // Croatian shops: the project code's third digit is "5"
    ContactRow contact;
};

extern const ContactRow kMaker;
extern const char16_t *const kMakerLogo;
extern const char16_t *const kMakerRights;
extern const EditionRow kEditions[2];
extern const DistributorRow kDistributors[5];

// A project with its own logo in the window bar (standard edition only).
struct ProjectLogoRow {
    std::string_view projectCode;
    const char16_t *logo;
};
extern const ProjectLogoRow kProjectLogos[1];

} // namespace about::data
