/*
 * Tests the decision functions that turn card input into a lookup request. CardDataReceived
 * handles scanned data, prepareLookup handles a request already split into project, card number
 * and card code, and handLookupRequest handles a number typed by hand. Each table row feeds one
 * input with a CardInputContext and checks the returned action. It then checks the request only
 * for Lookup, or the text only for a message. Barcodes come from the shared test helper, so the
 * same helper builds the inputs and is passed to the code that decodes them.
 */
#include "TestBarcodes.h"

#include <CardInput.h>

#include <gtest/gtest.h>

using namespace terminal;
using Action = CardInputDecision::Action;

namespace {

// Fetched once and passed by reference to every decision call, so the helper that builds the test
// barcodes is also the one the code under test decodes with.
const BarcodeHelper &kBarcodes = terminal::testing::testBarcodes();
using terminal::testing::testBarcode;

// Lets the tables name a card and a project; the rows below treat the result as the 14-character
// barcode form.
std::string barcode(const char *card, const char *project)
{
    return testBarcode(card, project);
}

// Language defaults to 1, which the tables expect to give English texts. The trailing flag is left
// false; the typing test sets registrationBeingTyped itself.
CardInputContext context(std::string project, int barcodeType = 0, int language = 1)
{
    return {std::move(project), barcodeType, language, false};
}

// One row of the data table; request is compared only for Lookup and message only for MessageBox,
// so each stays empty in the other rows.
struct DataCase {
    const char *name;
    QString data;
    CardInputContext context;
    Action action;
    CardLookupRequest request;
    QString message;
};

} // namespace

TEST(CardDataReceived, FollowsTheRulesForEachKindOfData)
{
    // Decoding code220100 is expected to give card number "004711", zero-padded to six digits,
    // with the card code reset to ten zeros.
    const QString code220100 = QString::fromStdString(barcode("4711", "220100"));
    const QString code130131 = QString::fromStdString(barcode("42", "130131"));
    // Worked row: "12#34*5" under project 220100 loses the hash and the star and becomes card code
    // "12345" with card number "000000". Projects 300043 and 900404 keep such characters. An empty
    // project ignores the data. A barcode of 220100 read under 130131 gives a message whose
    // language follows the context: 0 Dutch, 6 Italian, 1 and 4 English. Under 130131 a
    // 14-character code is decoded for any barcode type, and falls back to a plain code when it is
    // no barcode.
    const DataCase cases[] = {
        {"hash and star removed", QStringLiteral("12#34*5"), context("220100"), Action::Lookup,
         {"220100", "000000", "12345"}, {}},
        {"300043 takes the data as read", QStringLiteral("#123"), context("300043"), Action::Lookup,
         {"300043", "000000", "#123"}, {}},
        {"900404 takes the data as read", QStringLiteral("AB#1*"), context("900404"), Action::Lookup,
         {"900404", "000000", "AB#1*"}, {}},
        {"no project code", QStringLiteral("2201000001"), context(""), Action::Ignore, {}, {}},
        {"barcode type 2 decodes", code220100, context("220100", 2), Action::Lookup,
         {"220100", "004711", "0000000000"}, {}},
        {"barcode type 3 with another project", code220100, context("130131", 3), Action::MessageBox, {},
         QStringLiteral("Project is invalid")},
        {"the message in Dutch", code220100, context("130131", 3, 0), Action::MessageBox, {},
         QStringLiteral("Project ongeldig")},
        {"the message in Italian", code220100, context("130131", 2, 6), Action::MessageBox, {},
         QStringLiteral("Progetto non valida")},
        {"the message in German is the English one", code220100, context("130131", 2, 4), Action::MessageBox, {},
         QStringLiteral("Project is invalid")},
        {"barcode type 2 with an ordinary card code", QStringLiteral("2201000001"), context("220100", 2),
         Action::Lookup, {"220100", "000000", "2201000001"}, {}},
        {"barcode type 0 leaves 14 digits alone", code220100, context("220100"), Action::Lookup,
         {"220100", "000000", code220100.toStdString()}, {}},
        {"130131 decodes 14 characters whatever the type", code130131, context("130131"), Action::Lookup,
         {"130131", "000042", "0000000000"}, {}},
        {"130131 with 14 characters that are no barcode", QStringLiteral("ABCDEFGHIJKLMN"), context("130131"),
         Action::Lookup, {"130131", "000000", "ABCDEFGHIJKLMN"}, {}},
    };
    for (const DataCase &c : cases) {
        // Puts the row name into any failure message so the failing row can be found.
        SCOPED_TRACE(c.name);
        const CardInputDecision d = CardDataReceived(c.data, c.context, kBarcodes);
        EXPECT_EQ(d.action, c.action);
        // A field that does not belong to the returned action is not checked, whatever it holds.
        if (c.action == Action::Lookup) {
            EXPECT_EQ(d.request, c.request);
        }
        if (c.action == Action::MessageBox) {
            EXPECT_EQ(d.text.value_or(QString()), c.message);
        }
    }
}

TEST(CardDataReceived, IgnoresDataWhileARegistrationIsTypedOnlyWhereTheProjectAsks)
{
    // Project 021119 ignores input while a registration is being typed, through both entry points;
    // with the flag still set, project 220100 goes on to a Lookup.
    CardInputContext typing = context("021119");
    typing.registrationBeingTyped = true;
    EXPECT_EQ(CardDataReceived(QStringLiteral("123"), typing, kBarcodes).action, Action::Ignore);
    EXPECT_EQ(prepareLookup({"021119", "000000", "123"}, typing, kBarcodes).action, Action::Ignore);
    typing.projectCode = "220100";
    EXPECT_EQ(CardDataReceived(QStringLiteral("123"), typing, kBarcodes).action, Action::Lookup);
}

TEST(PrepareLookup, ReplacesProjectsAndRefusesOtherProjects)
{
    // text is optional so a refusal with no text for its language (French, 5) is told apart from a
    // translated one.
    struct Case {
        const char *name;
        CardLookupRequest request;
        CardInputContext context;
        Action action;
        CardLookupRequest sent;
        std::optional<QString> text;
    } const cases[] = {
        {"own project", {"220100", "100001", "0000000000"}, context("220100"), Action::Lookup,
         {"220100", "100001", "0000000000"}, {}},
        {"090915 is looked up as 140513", {"090915", "000000", "77"}, context("140513"), Action::Lookup,
         {"140513", "000000", "77"}, {}},
        {"100611 is looked up as 010424", {"100611", "000012", "0000000000"}, context("010424"), Action::Lookup,
         {"010424", "000012", "0000000000"}, {}},
        {"another project", {"220200", "200001", "0000000000"}, context("220100"), Action::StatusRefusal, {},
         QStringLiteral("Project is invalid")},
        {"another project in Croatian", {"220200", "200001", "0000000000"}, context("220100", 0, 2),
         Action::StatusRefusal, {}, QStringLiteral("Kartica nevažeca")},
        {"French has no text of its own", {"220200", "200001", "0000000000"}, context("220100", 0, 5),
         Action::StatusRefusal, {}, std::nullopt},
        {"080202 looks up every project", {"220200", "200001", "0000000000"}, context("080202"), Action::Lookup,
         {"220200", "200001", "0000000000"}, {}},
        {"barcode type 3 decodes a 14-digit card code", {"220100", "000000", barcode("815", "220100")},
         context("220100", 3), Action::Lookup, {"220100", "000815", "0000000000"}, {}},
        {"a decoded card number stays", {"220100", "000007", barcode("815", "220100")}, context("220100", 3),
         Action::Lookup, {"220100", "000007", barcode("815", "220100")}, {}},
        {"a barcode of another project", {"220100", "000000", barcode("815", "220200")}, context("220100", 2),
         Action::MessageBox, {}, QStringLiteral("Project is invalid")},
    };
    // Rows show project 090915 replaced by 140513 and 100611 by 010424, with card number and code
    // kept. Project 080202 accepts a card of any project unchanged. Barcode type 3 decodes the
    // code only while the card number is "000000"; an already set "000007" leaves the code as it
    // was.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CardInputDecision d = prepareLookup(c.request, c.context, kBarcodes);
        EXPECT_EQ(d.action, c.action);
        if (c.action == Action::Lookup) {
            EXPECT_EQ(d.request, c.sent);
        } else {
            // For non-lookup outcomes the optional text is compared whole, so an expected nullopt
            // fails if any text is returned.
            EXPECT_EQ(d.text, c.text);
        }
    }
}

TEST(HandLookup, TakesOnlyCardNumbersAboveZero)
{
    // " 42 " is trimmed and padded to "000042". "1000012", longer than six digits, is kept as
    // typed. Zero, non-digits and empty input give no request.
    EXPECT_EQ(handLookupRequest(QStringLiteral("220100"), QStringLiteral(" 42 ")),
              (CardLookupRequest{"220100", "000042", "0000000000"}));
    EXPECT_EQ(handLookupRequest(QStringLiteral("220100"), QStringLiteral("1000012"))->cardNumber, "1000012");
    EXPECT_FALSE(handLookupRequest(QStringLiteral("220100"), QStringLiteral("0")));
    EXPECT_FALSE(handLookupRequest(QStringLiteral("220100"), QStringLiteral("12a")));
    EXPECT_FALSE(handLookupRequest(QStringLiteral("220100"), QString()));
}
