#pragma once

#include <QString>

#include <array>
#include <string>
#include <vector>

namespace customers {

inline constexpr int kExtraFields = 8;

// One extra field as the panel shows it: its edit box or its pick list (types 5 and 6).
struct ExtraEntry {
    QString text;     // the edit box's text
    QString listText; // the pick list's text
    bool editShown = false;
    bool listShown = false;
    int type = 0; // EXTRAnTYPE: 2 number, 3 date, 4 time, 7 date and time are checked
};

// A required field of the project's list as it stands on the screen.
struct RequiredEntry {
    QString name; // objectName
    bool shown = false;
    QString text;
};

// The customer panel's values as the user left them; screen-free, so the checks and the save
// request are built and tested without a window.
struct CustomerForm {
    QString id;
    QString cardNbr;
    QString sirName;
    QString firstLetters;
    QString nameAdd;
    QString firstName;
    int genderIndex = -1; // 0 unknown, 1 male, 2 female, -1 nothing chosen
    QString dateBirth;
    QString street;
    QString streetNbr;
    QString streetNbrAdd;
    QString postcode;
    QString city;
    QString province;
    QString country;
    QString phone;
    QString mobile;
    QString email;
    QString reference;
    int companyIndex = -1;
    bool mailing = false;
    QString referral;
    QString rewardPerUnit;
    QString notes;
    std::array<ExtraEntry, kExtraFields> extras;
    std::vector<RequiredEntry> required; // in the order of the project's list
};

} // namespace customers
