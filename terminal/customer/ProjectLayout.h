#pragma once

#include <CardRecord.h>
#include <TerminalSettings.h>

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace terminal {

struct ExtraFieldLayout {
    bool editShown = false;
    bool listShown = false;      // types 5 and 6
    QStringList items;           // the list's entries, starting with the empty entry
    bool dropDownAll = false;    // languages 2 and 3 with more than eight entries
};

// One row of the panel holds extra fields 2n-1 and 2n under one label.
struct ExtraRowLayout {
    bool shown = false;
    QString label; // the two titles joined by " / ", empty titles left out, "_" removed
};

// How the project settings shape the customer panel (ApplyProjectLayout as data).
struct ProjectLayout {
    std::array<ExtraFieldLayout, kCustomerExtraFields> extraFields;
    std::array<ExtraRowLayout, kCustomerExtraFields / 2> extraRows;
    bool companyShown = false;
    QStringList companies; // the company list: the empty entry, then the names in order
    bool rewardPerUnitShown = false;
    bool totalSumShown = false;
    bool referenceShown = false;
    std::optional<QString> mailingLabel; // with the reference field: line 20 before its "/"
    bool parentAccountShown = false;
    bool referralShown = false;
    bool switchCardTypeShown = false;
    bool brandImageShown = false;
    bool provinceShown = false; // Dutch only, not for 140818, 140819, "65" and "90" projects
    QStringList countries;     // the language's country list
    QString countryPreselect;  // COUNTRY
    bool dutchPostcode = false; // the postcode takes "9999 AA" in capitals
    std::optional<QString> balanceHint;
    std::optional<QString> cancelHint;
    bool availablePointsShown = false;
    QString availablePointsText;
    std::optional<QString> availablePointsHint;
};

// Run once the settings are applied (not again when only the language is re-applied).
ProjectLayout ApplyProjectLayout(const TerminalSettings &settings);

// The projects whose customer panel layout differs by code (for the project index).
std::vector<std::string_view> projectLayoutCodes();

// The pattern of a Dutch postcode as typed: four digits, a blank, two letters.
inline constexpr char16_t kDutchPostcodePattern[] = u"[0-9]{4} [A-Z]{2}";

} // namespace terminal
