#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace customers {

// The search forms' editors as typed.
struct SearchEntry {
    QString sirName;
    QString firstLetters;
    QString nameAdd;
    QString firstName;
    int genderIndex = 0; // 1 male, 2 female; 0 or -1 none
    QString dateBirth;
    QString street;
    QString streetNbr;
    QString postcode;
    QString city;
    QString email;
    QString cardNbr;
    bool cardNbrReadOnly = false; // link mode shows the card on screen, which is no criterion
    QString reference;            // plain form only
};

enum class Comparison { Contains, Equals, QuotedEquals, QuotedEqualsIgnoringCase, CardSelector };

// TSearchRec: the editor, the column and the value.
struct SearchCriterion {
    QString editor;
    QString name;
    QString value;
    Comparison comparison = Comparison::Contains;
    bool operator==(const SearchCriterion &) const = default;
};

// The criteria of the non-empty editors, in the service's order. A birth date that is no date and
// a house or card number that is not all digits are no criteria.
std::vector<SearchCriterion> searchCriteria(const SearchEntry &entry);

// Why the criteria may not be sent: none at all, or one that finds too many on its own (gender,
// initials, name prefix, house number or postcode).
enum class CriteriaRefusal { None, NoCriteria, TooVague };
CriteriaRefusal checkCriteria(const std::vector<SearchCriterion> &criteria);

// The filter in the service's query language, one condition per line: a card-number criterion
// makes the whole filter its selector line; otherwise the head line of the mode comes first.
// Every value placed between double quotes has its double quotes doubled.
QStringList searchFilter(const std::vector<SearchCriterion> &criteria, bool linkMode);

// The head line of link mode alone (the confirm request's body).
QString linkModeHeadLine();

// The filter lines as the body carries them: joined with CR LF and ending with CR LF.
QString filterBody(const QStringList &lines);

} // namespace customers
