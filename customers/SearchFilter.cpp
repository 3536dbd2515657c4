/*
 * Turns the customer search editors into a filter in the service's query language. searchCriteria
 * reads the entry into criteria in a fixed order, skipping empty editors, and checkCriteria
 * decides whether they may be sent. searchFilter renders each criterion as one condition line
 * under a head line, and filterBody joins the lines into a request body. condition and quoted
 * build each line's text according to its Comparison.
 */
#include "SearchFilter.h"

#include "CustomerValidation.h"

#include <algorithm>

namespace customers {
namespace {

// Both head lines begin with "select ####"; the service puts its own column list there.
const QString kSearchHead = QStringLiteral("select #### from customer inner join card on card.id__customer = customer.id where");
// Finds customers that no card row refers to; its where clause already holds a complete condition.
const QString kLinkHead =
    QStringLiteral("select #### from customer where customer.id not in (select card.id__customer from card where card.id__customer is not null)");
const QString kCardSelector = QStringLiteral("select ****=");

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString quoted(QString value)
{
    // Double quotes inside the value are doubled before it is wrapped, so ab"c becomes "ab""c".
    value.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

QString condition(const SearchCriterion &criterion)
{
    const QString column = QStringLiteral("customer.") + criterion.name;
    switch (criterion.comparison) {
    case Comparison::Contains:
        // The value is wrapped in '%' on both sides and compared against the upper-cased column.
        // searchCriteria upper-cases most of the values it passes here.
        return QStringLiteral("upper(%1) like %2").arg(column, quoted(QLatin1Char('%') + criterion.value + QLatin1Char('%')));
    case Comparison::Equals:
        // The value goes in unquoted. searchCriteria uses Equals only for the gender index and for
        // a house number that passed allDigits.
        return QStringLiteral("%1 = %2").arg(column, criterion.value);
    case Comparison::QuotedEquals:
        return QStringLiteral("%1 = %2").arg(column, quoted(criterion.value));
    case Comparison::QuotedEqualsIgnoringCase:
        return QStringLiteral("upper(%1) = %2").arg(column, quoted(criterion.value));
    case Comparison::CardSelector:
        // The card selector is a line of its own with the value appended directly, not a condition
        // on a customer column.
        return kCardSelector + criterion.value;
    }
    return QString();
}

} // namespace

std::vector<SearchCriterion> searchCriteria(const SearchEntry &entry)
{
    std::vector<SearchCriterion> criteria;
    // Each editor with a non-empty value gives one criterion. Conversion happens before the empty
    // check, so a gender index of 0 or a date that does not parse adds nothing.
    const auto add = [&](const char *editor, const char *name, const QString &value, Comparison comparison) {
        if (!value.isEmpty())
            criteria.push_back({QString::fromLatin1(editor), QString::fromLatin1(name), value, comparison});
    };
    add("edtSirName", "name", entry.sirName, Comparison::Contains);
    add("edtFirstLetters", "firstletters", entry.firstLetters, Comparison::Contains);
    add("edtNameAdd", "nameadd", entry.nameAdd.toUpper(), Comparison::Contains);
    add("edtFirstName", "firstname", entry.firstName.toUpper(), Comparison::Contains);
    if (entry.genderIndex > 0)
        add("cmbGender", "id__gender", QString::number(entry.genderIndex), Comparison::Equals);
    if (const std::optional<QDate> date = parseShortDate(entry.dateBirth))
        add("edtDateBirth", "date_birth", date->toString(QStringLiteral("MM-dd-yyyy")), Comparison::QuotedEquals);
    add("edtStreet", "street", entry.street.toUpper(), Comparison::Contains);
    if (allDigits(entry.streetNbr))
        add("edtStreetNbr", "streetnbr", entry.streetNbr, Comparison::Equals);
    add("edtPostcode", "postcode", entry.postcode.toUpper(), Comparison::Contains);
    add("edtCity", "city", entry.city.toUpper(), Comparison::Contains);
    add("edtEmailAddress", "emailaddress", entry.email.toUpper(), Comparison::Contains);
    // In link mode the card number is read-only and only shown, so it is no criterion there.
    if (!entry.cardNbrReadOnly && allDigits(entry.cardNbr))
        add("edtCardNbr", "cardnbr", entry.cardNbr, Comparison::CardSelector);
    add("edtReference", "reference", entry.reference.toUpper(), Comparison::QuotedEqualsIgnoringCase);
    return criteria;
}

CriteriaRefusal checkCriteria(const std::vector<SearchCriterion> &criteria)
{
    if (criteria.empty())
        return CriteriaRefusal::NoCriteria;
    static const QStringList vague = {QStringLiteral("id__gender"), QStringLiteral("firstletters"),
                                      QStringLiteral("nameadd"), QStringLiteral("streetnbr"), QStringLiteral("postcode")};
    // Only a lone vague criterion is refused: postcode alone gives TooVague, while postcode with
    // house number gives None.
    if (criteria.size() == 1 && vague.contains(criteria.front().name))
        return CriteriaRefusal::TooVague;
    return CriteriaRefusal::None;
}

QStringList searchFilter(const std::vector<SearchCriterion> &criteria, bool linkMode)
{
    QStringList lines;
    for (const SearchCriterion &criterion : criteria) {
        // A card criterion returns its selector line alone, dropping any lines built so far and
        // any that would follow.
        if (criterion.comparison == Comparison::CardSelector)
            return {condition(criterion)};
        // The search head ends in "where", so its first condition needs no " and ". The link head
        // already holds a condition, so in link mode every line gets one.
        const QString lead = !lines.isEmpty() || linkMode ? QStringLiteral(" and ") : QString();
        lines.append(lead + condition(criterion));
    }
    // The head is prepended only after the loop, so the lines.isEmpty() test above sees conditions
    // alone.
    lines.prepend(linkMode ? kLinkHead : kSearchHead);
    return lines;
}

QString linkModeHeadLine()
{
    return kLinkHead;
}

QString filterBody(const QStringList &lines)
{
    QString body;
    for (const QString &line : lines)
        body += line + QStringLiteral("\r\n");
    return body;
}

} // namespace customers
