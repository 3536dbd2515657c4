// Pure readers of the customer services: the search filter grammar, the postcode file, the
// number pairs of the link and merge blocks, the folding of the substring search.
#include "CustomerRequests.h"
#include "PostcodeTable.h"
#include "SearchFilter.h"
#include "SearchText.h"

#include <gtest/gtest.h>

using namespace central;

namespace {

// The first filter mixes the forms the grammar accepts: UPPER and upper, LIKE in either case, a
// value holding a doubled quote, a bare column name for reference, and CRLF after each line.
TEST(SearchFilter, readsTheTerminalsConditions)
{
    const auto filter = parseSearchFilter(
        "select #### from customer join card on card.id__customer = customer.id where\r\n"
        "UPPER(customer.name) LIKE \"%DE \"\"VRIES%\"\r\n"
        " and customer.id__gender = 2\r\n"
        " and customer.date_birth = \"03-14-1985\"\r\n"
        " and upper(reference) = \"ab12\"\r\n");
    // ASSERT stops the test here when parsing fails, before the optional is dereferenced below.
    ASSERT_TRUE(filter);
    // A head that joins cards carries no card number; only the "select ****=" head sets one.
    EXPECT_FALSE(filter->cardNumber);
    ASSERT_EQ(filter->conditions.size(), 4u);
    EXPECT_EQ(filter->conditions[0].column, SearchColumn::Name);
    EXPECT_TRUE(filter->conditions[0].contains);
    // The surrounding percent signs are stripped and the doubled quote collapses to one, leaving
    // the plain substring to look for.
    EXPECT_EQ(filter->conditions[0].value, "DE \"VRIES");
    EXPECT_EQ(filter->conditions[1].column, SearchColumn::Gender);
    EXPECT_EQ(filter->conditions[1].value, "2");
    // The date arrives month-day-year and is stored year-month-day, so "03-14-1985" becomes
    // "1985-03-14".
    EXPECT_EQ(filter->conditions[2].value, "1985-03-14") << "month first on the wire";
    EXPECT_EQ(filter->conditions[3].column, SearchColumn::Reference);
    EXPECT_EQ(filter->conditions[3].value, "ab12");

    // The selector head names a card number directly after "****=" and has no where clause.
    const auto selector = parseSearchFilter("select ****=100001\r\n");
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->cardNumber, 100001);
}

TEST(SearchFilter, refusesAnythingBeyondTheGrammar)
{
    // Every refused condition follows this valid head, so each refusal comes from the condition
    // text alone.
    const std::string head = "select #### where\r\n";
    const char *refused[] = {
        "customer.name = \"x\"",                              // a contains column compared for equality
        "upper(customer.name) like \"VRIES\"",                // no wildcards
        "upper(customer.name) like \"%%\"",                   // nothing between them
        "upper(customer.name) like \"%VRIES%\" or 1=1",       // anything after the value
        "upper(customer.name) like \"%VRIES%",                // quote not closed
        "upper(customer.name like \"%VRIES%\"",               // bracket not closed
        "upper(customer.password) like \"%A%\"",              // unknown column
        "customer.id__gender = 1; drop table cards",          // a second statement
        "customer.id__gender = \"1\"",                        // a number column given a text
        "customer.date_birth = \"14-03-1985\"",               // day first: no real day month first
        "or customer.id__gender = 1",                         // only "and" joins
        "andcustomer.id__gender = 1",
    };
    // The condition is streamed into the failure message, so an entry that is wrongly accepted
    // names itself.
    for (const char *condition : refused)
        EXPECT_FALSE(parseSearchFilter(head + condition)) << condition;
    EXPECT_FALSE(parseSearchFilter("delete from customers"));
    EXPECT_FALSE(parseSearchFilter("upper(customer.name) like \"%A%\"")) << "no head line";
    // A selector head takes no conditions after it.
    EXPECT_FALSE(parseSearchFilter("select ****=100001\r\n and customer.id__gender = 1"));
    // The card number of a selector must be all digits.
    EXPECT_FALSE(parseSearchFilter("select ****=12a"));
    // A contains value of 101 characters is refused.
    EXPECT_FALSE(parseSearchFilter(head + "upper(customer.name) like \"%" + std::string(101, 'A') + "%\""));
    std::string many = head;
    // Seventeen joined conditions are refused, so the number of conditions is bounded.
    for (int i = 0; i < 17; ++i)
        many += " and customer.id__gender = 1\r\n";
    EXPECT_FALSE(parseSearchFilter(many));
}

TEST(SearchText, foldingAndTrigramPiecesFindSubstringsWithoutRegardToCase)
{
    // Folding maps each byte to its Windows-1252 capital one for one, so the result keeps the
    // input's length.
    EXPECT_EQ(searchFold("de Vries \xE9\x9A\xFF"), "DE VRIES \xC9\x8A\x9F");
    EXPECT_EQ(searchFold("\xF7\xDF"), "\xF7\xDF") << "division sign and sharp s have no capital in 1252";
    // indexText converts the Windows-1252 text to UTF-8; here the one non-ASCII byte becomes two
    // bytes.
    EXPECT_EQ(indexText("A\xC9"), "A\xC3\x89");
    // Fewer than three characters give no pieces, which is why short values cannot use the trigram
    // index.
    EXPECT_EQ(trigramPieces("AB"), std::vector<std::string>{});
    // The pieces are the three-character windows with repeats dropped: "ABABA" has windows ABA,
    // BAB, ABA and gives two pieces.
    EXPECT_EQ(trigramPieces("ABABA"), (std::vector<std::string>{"ABA", "BAB"}));
    // The query ANDs the quoted pieces under the column name, so a match must contain every piece.
    EXPECT_EQ(trigramQuery("name", {"ABA", "BAB"}), "name : (\"ABA\" AND \"BAB\")");
    // A quote inside a piece is doubled, and the piece is converted to UTF-8 as the index holds
    // it.
    EXPECT_EQ(trigramQuery("city", {"A\"\xC9"}), "city : (\"A\"\"\xC3\x89\")");
    // An empty piece list gives an empty query, not a clause over no terms.
    EXPECT_EQ(trigramQuery("city", {}), "");
    // indexTerm converts to UTF-8 and lower-cases the result.
    EXPECT_EQ(indexTerm("A\xC9\xD7"), "a\xC3\xA9\xC3\x97") << "as the index lower-cases";
}

TEST(CustomerRequests, numberPairsGiveEverySplitOfAtLeastSixDigits)
{
    using Pairs = std::vector<std::pair<long long, long long>>;
    // Both parts must keep at least six digits: "100013000010" splits only after six, as 100013
    // and "000010" = 10; after seven the rest has five digits.
    EXPECT_EQ(numberPairs("100013000010"), (Pairs{{100013, 10}}));
    // Thirteen digits split two ways, after six and after seven, and both splits are listed in
    // that order.
    EXPECT_EQ(numberPairs("1000012100001"), (Pairs{{100001, 2100001}, {1000012, 100001}}));
    // Five digits cannot make two six-digit parts; a non-digit anywhere also gives no pair.
    EXPECT_EQ(numberPairs("10001"), Pairs{});
    EXPECT_EQ(numberPairs("10001x100001"), Pairs{});
}

TEST(CustomerRequests, postcodeBlockIsThePostcodeThenAnEightDigitHouseNumber)
{
    // The block is the postcode as typed, space included, followed by the house number zero-filled
    // to eight digits.
    const auto request = parsePostcodeBlock("1234 AB00000012");
    ASSERT_TRUE(request);
    // The space is dropped and the letters are upper-cased, so lower-case input gives the same
    // postcode.
    EXPECT_EQ(request->postcode, "1234AB");
    EXPECT_EQ(request->houseNumber, 12);
    EXPECT_EQ(parsePostcodeBlock("1234ab00000012")->postcode, "1234AB");
    // Refused here: seven digits, a postcode starting with zero, a digit among the letters, house
    // number zero, a sign in the number, and no postcode.
    for (const char *bad : {"1234 AB0000001", "0234 AB00000012", "1234 A100000012", "1234 AB00000000",
                            "1234 AB-0000001", "00000012"})
        EXPECT_FALSE(parsePostcodeBlock(bad)) << bad;
}

TEST(PostcodeCsv, readsRangesWithHeaderByteOrderMarkAndCrLf)
{
    // A UTF-8 byte order mark precedes the header line, a blank line is skipped, and the last row
    // has spaces around the street and an empty province.
    const auto parsed = parsePostcodeCsv("\xEF\xBB\xBFpostcode;first;last;street;city;province\r\n"
                                         "1234 AB;1;99;Kerkstraat;Amsterdam;Noord-Holland\r\n"
                                         "\r\n"
                                         "8911ab;2;40; Fr\xC3\xA2nsk Plein ;Leeuwarden;\r\n");
    // The result holds either the ranges or an error, so the alternative is checked before get.
    ASSERT_TRUE(std::holds_alternative<std::vector<PostcodeRange>>(parsed));
    const auto &ranges = std::get<std::vector<PostcodeRange>>(parsed);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].postcode, "1234AB");
    EXPECT_EQ(ranges[0].lastNumber, 99);
    EXPECT_EQ(ranges[1].postcode, "8911AB");
    // The UTF-8 input is stored as Windows-1252 bytes, with the surrounding spaces trimmed.
    EXPECT_EQ(ranges[1].street, "Fr\xE2nsk Plein") << "Latin-1 in Windows-1252, trimmed";
    // An empty province is accepted, unlike an empty street or city.
    EXPECT_EQ(ranges[1].province, "");
}

TEST(PostcodeCsv, namesTheLineOfTheFirstFault)
{
    // Each case pairs an input with the line the error must name and a fragment its message must
    // contain.
    struct Case {
        const char *text;
        std::size_t line;
        const char *reason;
    };
    const Case cases[] = {
        {"1234 AB;1;99;Kerkstraat;Amsterdam\n", 1, "expected 6 fields"},
        {"1234 AB;1;99;Kerkstraat;Amsterdam;NH\n1234 AC;1;9;a;b;c;d\n", 2, "expected 6 fields"},
        {"\n\n0234 AB;1;99;Kerkstraat;Amsterdam;NH\n", 3, "postcode"},
        {"1234 AB;10;9;Kerkstraat;Amsterdam;NH\n", 1, "house numbers"},
        {"1234 AB;0;9;Kerkstraat;Amsterdam;NH\n", 1, "house numbers"},
        {"1234 AB;1;x;Kerkstraat;Amsterdam;NH\n", 1, "house numbers"},
        {"1234 AB;1;9;Kerk|straat;Amsterdam;NH\n", 1, "outside Latin-1"},
        {"1234 AB;1;9;Kerk\x01straat;Amsterdam;NH\n", 1, "outside Latin-1"},
        {"1234 AB;1;9;Kerk\xE9straat;Amsterdam;NH\n", 1, "outside Latin-1"},  // 1252 byte, not UTF-8
        {"1234 AB;1;9;\xE2\x82\xAC;Amsterdam;NH\n", 1, "outside Latin-1"},    // the euro sign
        {"1234 AB;1;9; ;Amsterdam;NH\n", 1, "street is empty"},
        {"1234 AB;1;9;Kerkstraat;;NH\n", 1, "city is empty"},
        {"1234 AB;1;50;Kerkstraat;Amsterdam;NH\n9999 ZZ;1;2;a;b;c\n1234AB;50;60;Dam;Amsterdam;NH\n", 3,
         "overlap a range of the same postcode on line 1"},
    };
    // Only a fragment of the message is compared, so the text around the reason is not fixed by
    // this test.
    for (const Case &c : cases) {
        const auto parsed = parsePostcodeCsv(c.text);
        ASSERT_TRUE(std::holds_alternative<PostcodeCsvError>(parsed)) << c.text;
        const auto &error = std::get<PostcodeCsvError>(parsed);
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.reason), std::string::npos) << error.message;
    }
}

} // namespace
