/*
 * Checks the parsers that turn service reply text into save, postcode, search, link and merge
 * results, and the messages built from those results. Search rows are made by scrambling cell text
 * with one fixed Scrambler, so the parser's unscrambling is tested against that same key. The last
 * argument of the search parsers is a language: 0 and 1 give the Dutch and English texts expected
 * below, and 2 reads Croatian letters.
 */
#include <CustomerReplies.h>

#include <gtest/gtest.h>

using namespace customers;

namespace {

// The key is fixed so that every scrambled row is the same on each run.
const protocol::Scrambler kScrambler({1846273u, 3141592653u, 271828u});

// "error" is matched in any case after leading blanks, and the code is trimmed, including a
// trailing CRLF. An empty reply or anything without the word counts as saved. The bare word means
// refused, with an empty code.
TEST(SaveReply, ErrorWordGivesTheCodeAnythingElseIsSaved)
{
    EXPECT_EQ(readSaveReply("error=  105 \r\n").errorCode, "105");
    EXPECT_TRUE(readSaveReply(" ERROR=105").refused);
    EXPECT_FALSE(readSaveReply("OK").refused);
    EXPECT_FALSE(readSaveReply("").refused);
    EXPECT_TRUE(readSaveReply("Error").refused); // the word without a code
    EXPECT_EQ(readSaveReply("Error").errorCode, "");
}

TEST(PostcodeReply, FirstLineFillsStreetCityProvince)
{
    // Only the first line is read, and its "|"-separated values fill street, city and province by
    // position.
    EXPECT_EQ(readPostcodeReply("street=Dorpsstraat|city=Amsterdam|province=Noord-Holland\r\nignored=1"),
              (PostcodeAddress{QStringLiteral("Dorpsstraat"), QStringLiteral("Amsterdam"), QStringLiteral("Noord-Holland")}));
    // The names are not examined; a value keeps its own "=".
    EXPECT_EQ(readPostcodeReply("a=Straat=1|b=Stad|c="),
              (PostcodeAddress{QStringLiteral("Straat=1"), QStringLiteral("Stad"), QString()}));
    // A non-ASCII byte in the reply is read as the single character that the expected value shows.
    EXPECT_EQ(readPostcodeReply("s=Stra\xDF" "e"), (PostcodeAddress{QStringLiteral("Straße"), {}, {}}));
    // An empty reply, a blank first line and an Error reply all give no address.
    EXPECT_FALSE(readPostcodeReply(""));
    EXPECT_FALSE(readPostcodeReply("  \r\nstreet=x"));
    EXPECT_FALSE(readPostcodeReply("Error=101"));
}

// Scrambles one row's cells the way the service sends them, so the parser has to unscramble each
// line.
std::string row(const std::string &cells)
{
    return kScrambler.Scramble(cells);
}

TEST(ExtendedSearchReply, SuccessCountAndRows)
{
    // "success=" is matched in any case with blanks around it, and the number becomes the card
    // number.
    SearchReply found = readExtSearchReply(" success=100123 ", kScrambler, 0);
    EXPECT_EQ(found.outcome, SearchOutcome::Found);
    EXPECT_EQ(found.cardNumber, 100123);
    // A success with card number 0 counts as nothing found rather than found.
    EXPECT_EQ(readExtSearchReply("SUCCESS=0", kScrambler, 0).outcome, SearchOutcome::Nothing);

    // RECORDCOUNT is recognised even when other text comes before it on the line.
    SearchReply none = readExtSearchReply("1234567890;;;;;RECORDCOUNT=0", kScrambler, 0);
    EXPECT_EQ(none.outcome, SearchOutcome::RecordCount);
    EXPECT_EQ(recordCountText(none.count), QStringLiteral("Geen records gevonden"));
    EXPECT_EQ(recordCountText(readExtSearchReply("RECORDCOUNT=51", kScrambler, 0).count),
              QStringLiteral("51 records gevonden, maximaal 50 toegestaan"));
    // A count that is not a number gives -1. From these cases, recordCountText only has text for 0
    // and for counts above 50.
    EXPECT_EQ(readExtSearchReply("RECORDCOUNT=abc", kScrambler, 0).count, -1);
    EXPECT_EQ(recordCountText(-1), QString());
    EXPECT_EQ(recordCountText(50), QString());

    // Rows are separated by CRLF and cells by ";;;". The columns are card number, name, gender,
    // postcode, street number and reference. A short row leaves its missing columns empty, and
    // card number 0 is kept.
    const std::string rows = row("100123;;;Jansen;;;Man;;;1234 AB;;;12;;;REF1") + "\r\n"
        + row("0;;;Pietersen;;;;;;;;;;;;") + "\r\n" + row("77;;;Kort") + "\r\n";
    SearchReply grid = readExtSearchReply(rows, kScrambler, 0);
    ASSERT_EQ(grid.outcome, SearchOutcome::Rows);
    ASSERT_EQ(grid.rows.size(), 3u);
    EXPECT_EQ(grid.rows[0], (ResultRow{100123, QStringLiteral("Jansen"), QStringLiteral("Man"), QStringLiteral("1234 AB"),
                                       QStringLiteral("12"), QStringLiteral("REF1")}));
    EXPECT_EQ(grid.rows[1].cardNumber, 0);
    EXPECT_EQ(grid.rows[2], (ResultRow{77, QStringLiteral("Kort"), {}, {}, {}, {}}));
    EXPECT_EQ(readExtSearchReply("", kScrambler, 0).outcome, SearchOutcome::Nothing);
    EXPECT_EQ(rowsFoundText(1), QStringLiteral("1 record gevonden"));
    EXPECT_EQ(rowsFoundText(3), QStringLiteral("3 records gevonden"));
}

TEST(ExtendedSearchReply, CroatianRowsShowTheirLetters)
{
    // With language 2 the row's bytes are read as Croatian letters.
    const SearchReply grid = readExtSearchReply(row("5;;;\xA9" "ari\xE6"), kScrambler, 2);
    ASSERT_EQ(grid.rows.size(), 1u);
    EXPECT_EQ(grid.rows[0].name, QStringLiteral("Šarić"));
}

TEST(PlainAndLinkReplies, SuccessRecordCountOrNothing)
{
    // Leading zeros are dropped from the card number, and the blank after "recordcount=" is
    // skipped.
    EXPECT_EQ(readPlainSearchReply("Success=000042").cardNumber, 42);
    const SearchReply count = readPlainSearchReply("recordcount= 7");
    EXPECT_EQ(count.outcome, SearchOutcome::RecordCount);
    EXPECT_EQ(count.count, 7);
    EXPECT_EQ(readPlainSearchReply("whatever").outcome, SearchOutcome::Nothing);

    // After SUCCESS= come "|"-separated name=value pairs, each of which becomes its own field;
    // here there are 11.
    const SearchReply link =
        readLinkReply("SUCCESS=id=12|name=de Vries|firstname=Anna|date_birth=1-2-1980|postcode=1234 AB|street=Laan|"
                      "streetnbr=3|city=Utrecht|id__gender=2|firstletters=A.|nameadd=de",
                      0);
    ASSERT_EQ(link.outcome, SearchOutcome::Found);
    EXPECT_EQ(link.fields.at("id"), QStringLiteral("12"));
    EXPECT_EQ(link.fields.at("name"), QStringLiteral("de Vries"));
    EXPECT_EQ(link.fields.at("id__gender"), QStringLiteral("2"));
    EXPECT_EQ(link.fields.size(), 11u);
    EXPECT_EQ(readLinkReply("RECORDCOUNT=3", 0).count, 3);
    EXPECT_EQ(readLinkReply("nope", 0).outcome, SearchOutcome::Nothing);
}

TEST(SaveReply, RefusalsSayWhatTheCodeMeans)
{
    // Known codes get their meaning in the chosen language, while an unknown code shows only its
    // number.
    EXPECT_EQ(saveRefusalText("1009", 0), QStringLiteral("Error 1009: pasnummer aanbrenger onbekend"));
    EXPECT_EQ(saveRefusalText("200", 1), QStringLiteral("Error 200: invalid data"));
    EXPECT_EQ(saveRefusalText("4501", 1), QStringLiteral("Error 4501"));
}

TEST(MergeReply, SuccessBothRegisteredOrRefusedWithItsCode)
{
    // The spelling with one final "s" also counts as merged. ERROR=104 has its own outcome, any
    // other code is refused with its trimmed code, and text that is neither gives Nothing.
    EXPECT_EQ(readMergeReply("Succes").reply, MergeReply::Merged);
    EXPECT_EQ(readMergeReply("SUCCESS=1").reply, MergeReply::Merged);
    EXPECT_EQ(readMergeReply("ERROR=104").reply, MergeReply::BothRegistered);
    const MergeAnswer refused = readMergeReply(" ERROR= 700\r\n");
    EXPECT_EQ(refused.reply, MergeReply::Refused);
    EXPECT_EQ(refused.errorCode, "700");
    EXPECT_EQ(readMergeReply("<html>").reply, MergeReply::Nothing);
    // Code 1007 has its own reason text; any other code gets the general refusal.
    EXPECT_EQ(mergeRefusalText("1007"),
              QStringLiteral("Samenvoegen saldi is niet mogelijk: pas van een ander project (Error 1007)."));
    EXPECT_EQ(mergeRefusalText("999"), QStringLiteral("Samenvoegen saldi is niet mogelijk (Error 999)."));
}

} // namespace
