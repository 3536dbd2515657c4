// The rules that the fault matrix holds every booking to: each catches the fault it names.
#include "FaultMatrix.h"

#include <gtest/gtest.h>

using namespace terminal::faultmatrix;
using Mode = protocol::testing::HoldingProxy::Mode;

namespace {

// Copies of the texts kept private in FaultMatrix.cpp; the rows below only behave as expected
// while these stay word for word equal.
const std::string kNotMade = "No connection: the transaction was not made.";
const std::string kUnknown =
    "No reply from the server: the outcome is unknown. Check the balance before booking again.";

// Three cases the rules tell apart: refused, where nothing reaches the service and NotMade is
// expected; dropped, where the service books and Unknown is expected; and a 500 answer, where
// nothing is booked and Unknown is expected.
const FaultCase kRefused{"refused", Mode::Refuse, 0, "", false, Expected::NotMade};
const FaultCase kDropped{"dropped", Mode::DropReply, 0, "", true, Expected::Unknown};
const FaultCase kAnswered500{"500", Mode::Answer, 500, "", false, Expected::Unknown};

// Builds a red, locked result with no result panel and no receipt, so each row changes only what
// its own rule looks at.
CaseResult shown(std::string status, int sent, int atService, int added)
{
    CaseResult r;
    r.status = std::move(status);
    r.colour = "red";
    r.commit = "locked";
    r.requestsSent = sent;
    r.requestsAtService = atService;
    r.bookingsAdded = added;
    return r;
}

// A success as the window would show it, navy with result and receipt; with added 0 it claims a
// booking the service never made.
CaseResult completed(int added)
{
    CaseResult r = shown("Transaction completed", 1, 1, added);
    r.colour = "navy";
    r.resultShown = true;
    r.receiptPrinted = true;
    return r;
}

} // namespace

TEST(FaultMatrixRules, EachRuleCatchesItsFault)
{
    struct Row {
        const char *what;
        FaultCase fault;
        CaseResult result;
        std::vector<std::string> broken;
    };
    // The receipt alone breaks the unknown-outcome rule here; the success rule still passes
    // because one booking was added.
    CaseResult unknownWithReceipt = shown(kUnknown, 1, 1, 1);
    unknownWithReceipt.receiptPrinted = true;
    // Differs from the kept refused row only in colour, so only the red rule may break.
    CaseResult notMadeInNavy = shown(kNotMade, 0, 0, 0);
    notMadeInNavy.colour = "navy";
    const std::vector<Row> rows{
        {"refused, shown as not made", kRefused, shown(kNotMade, 0, 0, 0), {}},
        {"dropped after the booking, shown as unknown", kDropped, shown(kUnknown, 1, 1, 1), {}},
        {"resent after the drop",
         kDropped,
         shown(kUnknown, 2, 2, 2),
         {"at most one booking in the database", "nothing resent", "the service got the request as the fault lets it"}},
        {"success shown though nothing was booked",
         kAnswered500,
         completed(0),
         {"no success shown for a booking the service did not make",
          "an unknown outcome shows the unknown text, no result and no receipt", "the status line is red",
          "the service got the request as the fault lets it"}},
        {"receipt for an unknown outcome",
         kDropped,
         unknownWithReceipt,
         {"an unknown outcome shows the unknown text, no result and no receipt"}},
        {"a refused booking shown as unknown", kRefused, shown(kUnknown, 0, 0, 0),
         {"a booking that never left shows the not-made text"}},
        {"refused, but the relay let it through", kRefused, shown(kNotMade, 1, 1, 1),
         {"a booking shown as not made was not booked", "the service got the request as the fault lets it"}},
        {"not made, in the colour of success", kRefused, notMadeInNavy, {"the status line is red"}},
    };
    // Compared as whole vectors, so both which rules break and their order in kRules must match.
    for (const Row &row : rows)
        EXPECT_EQ(brokenRules(row.fault, row.result), row.broken) << row.what;
}

TEST(FaultMatrixRules, TableMarksTheBrokenRow)
{
    const std::string table =
        markdownTable({kRefused, kDropped}, {shown(kNotMade, 0, 0, 0), shown(kUnknown, 2, 2, 2)});
    // The refused row must appear whole, each cell traced from shown(kNotMade, 0, 0, 0): red, no
    // result, no receipt, locked, 0 / 0, 0 bookings, kept.
    EXPECT_NE(table.find("| refused | " + kNotMade + " | red | no | no | locked | 0 / 0 | 0 | kept |\n"),
              std::string::npos)
        << table;
    // The resent row, 2 / 2 with 2 bookings, must list its broken rules after "BROKEN: " in kRules
    // order, joined by "; ".
    EXPECT_NE(table.find("| 2 / 2 | 2 | BROKEN: at most one booking in the database; nothing resent;"),
              std::string::npos)
        << table;
}
