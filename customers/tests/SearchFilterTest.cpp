/*
 * Checks how a search entry becomes criteria, the refusal of empty or too vague criteria, and the
 * query lines that searchFilter builds after a head line. filterBody then joins those lines into
 * the request body.
 */
#include <SearchFilter.h>

#include <gtest/gtest.h>

using namespace customers;

namespace {

// The head line is compared literally, "####" included.
const QString kHead = QStringLiteral("select #### from customer inner join card on card.id__customer = customer.id where");

TEST(SearchCriteria, VagueOrEmptyCriteriaAreRefused)
{
    SearchEntry entry;
    // Gender alone, or any one of the four short fields alone, is too vague. A surname or a city
    // alone is enough.
    EXPECT_EQ(checkCriteria(searchCriteria(entry)), CriteriaRefusal::NoCriteria);
    entry.genderIndex = 2;
    EXPECT_EQ(checkCriteria(searchCriteria(entry)), CriteriaRefusal::TooVague);
    for (auto field : {&SearchEntry::firstLetters, &SearchEntry::nameAdd, &SearchEntry::streetNbr, &SearchEntry::postcode}) {
        SearchEntry single;
        single.*field = QStringLiteral("12");
        EXPECT_EQ(checkCriteria(searchCriteria(single)), CriteriaRefusal::TooVague);
    }
    entry.sirName = QStringLiteral("Jansen");
    EXPECT_EQ(checkCriteria(searchCriteria(entry)), CriteriaRefusal::None);
    SearchEntry city;
    city.city = QStringLiteral("Utrecht");
    EXPECT_EQ(checkCriteria(searchCriteria(city)), CriteriaRefusal::None);
}

TEST(SearchFilter, ConditionsInOrderAfterTheHeadLine)
{
    SearchEntry entry;
    entry.sirName = QStringLiteral("jan");
    entry.firstName = QStringLiteral("piet");
    entry.genderIndex = 1;
    entry.dateBirth = QStringLiteral("3-4-1975");
    entry.streetNbr = QStringLiteral("12");
    entry.reference = QStringLiteral("ab");
    // The first condition has no " and". The surname keeps its case, while first name and
    // reference are upper-cased. The date "3-4-1975" is sent zero-padded with month first, and a
    // numeric street number goes unquoted.
    EXPECT_EQ(searchFilter(searchCriteria(entry), false),
              (QStringList{kHead, QStringLiteral("upper(customer.name) like \"%jan%\""),
                           QStringLiteral(" and upper(customer.firstname) like \"%PIET%\""),
                           QStringLiteral(" and customer.id__gender = 1"),
                           QStringLiteral(" and customer.date_birth = \"04-03-1975\""),
                           QStringLiteral(" and customer.streetnbr = 12"),
                           QStringLiteral(" and upper(customer.reference) = \"AB\"")}));
}

TEST(SearchFilter, LinkModeStartsEveryConditionWithAnd)
{
    SearchEntry entry;
    entry.sirName = QStringLiteral("Jansen");
    entry.cardNbr = QStringLiteral("100123");
    // A read-only card number is not used as a criterion, so the surname is searched instead.
    entry.cardNbrReadOnly = true; // the card on screen is no criterion
    const QStringList filter = searchFilter(searchCriteria(entry), true);
    // In link mode the head line differs, and every condition, the first included, begins with "
    // and".
    EXPECT_EQ(filter, (QStringList{linkModeHeadLine(), QStringLiteral(" and upper(customer.name) like \"%Jansen%\"")}));
    EXPECT_TRUE(linkModeHeadLine().startsWith(QStringLiteral("select ####")));
}

TEST(SearchFilter, CardNumberReplacesEverything)
{
    SearchEntry entry;
    entry.sirName = QStringLiteral("Jansen");
    entry.city = QStringLiteral("Utrecht");
    entry.cardNbr = QStringLiteral("100123");
    // A usable card number replaces the whole filter with one line.
    EXPECT_EQ(searchFilter(searchCriteria(entry), false), QStringList{QStringLiteral("select ****=100123")});
}

TEST(SearchFilter, TypedTextCannotLeaveItsQuotes)
{
    SearchEntry entry;
    // Double quotes inside typed text are doubled. A street number, card number or date that does
    // not parse is dropped rather than quoted.
    entry.sirName = QStringLiteral("a\" or \"1\"=\"1");
    entry.streetNbr = QStringLiteral("1 or 1=1"); // not a number: no criterion
    entry.cardNbr = QStringLiteral("1;drop");
    entry.dateBirth = QStringLiteral("1\"-1-2000");
    const QStringList filter = searchFilter(searchCriteria(entry), false);
    EXPECT_EQ(filter, (QStringList{kHead, QStringLiteral("upper(customer.name) like \"%a\"\" or \"\"1\"\"=\"\"1%\"")}));
}

TEST(SearchFilter, BodyEndsEveryLineWithCrLf)
{
    // CRLF follows every line, the last one included.
    EXPECT_EQ(filterBody({QStringLiteral("a"), QStringLiteral(" and b")}), QStringLiteral("a\r\n and b\r\n"));
}

} // namespace
