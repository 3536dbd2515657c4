/*
 * Holds the fixed list of line faults, the rules a booking's outcome is checked against, and the
 * Markdown report that joins the two. faultCases gives each case its relay mode, the reply the
 * relay gives in the service's place, whether the service should book, and which status text is
 * expected. brokenRules runs every entry of kRules over one case and its CaseResult and collects
 * the names of the rules that fail. markdownTable pairs cases and results by position, one row
 * each, and puts those broken rule names in the row's last cell.
 */
#include "FaultMatrix.h"

#include <sstream>

namespace terminal::faultmatrix {
namespace {

using Mode = protocol::testing::HoldingProxy::Mode;

// Both texts are compared with CaseResult::status for exact equality, so any change to the
// window's wording breaks the rules that use them.
constexpr char kNotMade[] = "No connection: the transaction was not made.";
constexpr char kUnknown[] =
    "No reply from the server: the outcome is unknown. Check the balance before booking again.";

// Counts as showing no success only when the status is one of the two failure texts and neither
// the result panel nor a receipt is shown; a completed status or a receipt fails it.
bool showsNoSuccess(const CaseResult &r)
{
    return (r.status == kNotMade || r.status == kUnknown) && !r.resultShown && !r.receiptPrinted;
}

// Pairs the name reported in the table with a check that returns true when the case kept the rule;
// the rules' lambdas capture nothing, so they convert to this plain function pointer and kRules
// can be constexpr.
struct Rule {
    const char *name;
    bool (*kept)(const FaultCase &, const CaseResult &);
};

// The rules every booking keeps, whatever happens on the line.
constexpr Rule kRules[] = {
    {"at most one booking in the database", [](const FaultCase &, const CaseResult &r) { return r.bookingsAdded <= 1; }},
    {"nothing resent",
     [](const FaultCase &, const CaseResult &r) { return r.requestsSent <= 1 && r.requestsAtService <= 1; }},
    {"no success shown for a booking the service did not make",
     [](const FaultCase &, const CaseResult &r) { return r.bookingsAdded > 0 || showsNoSuccess(r); }},
    {"a booking shown as not made was not booked",
     [](const FaultCase &, const CaseResult &r) { return r.status != kNotMade || r.bookingsAdded == 0; }},
    {"an unknown outcome shows the unknown text, no result and no receipt",
     [](const FaultCase &f, const CaseResult &r) {
         // Only cases expecting Unknown are held to this rule; for every other case it passes
         // whatever the result.
         return f.expected != Expected::Unknown || (r.status == kUnknown && showsNoSuccess(r));
     }},
    {"a booking that never left shows the not-made text",
     [](const FaultCase &f, const CaseResult &r) { return f.expected != Expected::NotMade || r.status == kNotMade; }},
    {"the status line is red", [](const FaultCase &, const CaseResult &r) { return r.colour == "red"; }},
    // The fault itself: the relay let the request through to the service or not.
    {"the service got the request as the fault lets it",
     [](const FaultCase &f, const CaseResult &r) {
         // A fault that lets the request through needs exactly one request at the service and one
         // booking, one that stops it needs zero of each; a resend seen as 2 / 2 with 2 bookings
         // breaks this rule as well as "nothing resent".
         const int expected = f.serviceBooks ? 1 : 0;
         return r.requestsAtService == expected && r.bookingsAdded == expected;
     }},
};

std::string yesNo(bool value)
{
    return value ? "yes" : "no";
}

} // namespace

const std::vector<FaultCase> &faultCases()
{
    // A static local is built once, so the returned reference stays valid and repeated calls give
    // the same cases in the same order. Only the held and dropped replies and the unreadable
    // success reply expect the service to book.
    static const std::vector<FaultCase> cases{
        {"connection refused", Mode::Refuse, 0, "", false, Expected::NotMade},
        {"connection reset after the request was sent", Mode::ResetAfterRequest, 0, "", false, Expected::Unknown},
        {"reply held past the booking time-out", Mode::HoldReply, 0, "", true, Expected::Unknown},
        {"reply dropped after the service committed", Mode::DropReply, 0, "", true, Expected::Unknown},
        {"HTTP 500", Mode::Answer, 500, "internal error\r\n", false, Expected::Unknown},
        {"unreadable success reply (\"SUCCESS=abc\")", Mode::ReplaceReply, 200, "SUCCESS=abc", true, Expected::Unknown},
    };
    return cases;
}

std::vector<std::string> brokenRules(const FaultCase &fault, const CaseResult &result)
{
    std::vector<std::string> broken;
    // Rules are checked in kRules order, so the names come back in that order, which callers
    // compare exactly.
    for (const Rule &rule : kRules) {
        if (!rule.kept(fault, result))
            broken.emplace_back(rule.name);
    }
    return broken;
}

std::string markdownTable(const std::vector<FaultCase> &cases, const std::vector<CaseResult> &results)
{
    std::ostringstream out;
    out << "| Fault | Status line | Colour | Result shown | Receipt | Commit button | Booking requests sent / at the "
           "service | New bookings in the database | Rules |\n"
        << "|---|---|---|---|---|---|---|---|---|\n";
    // Stops at the shorter of the two vectors, so cases without a result get no row.
    for (std::size_t i = 0; i < cases.size() && i < results.size(); ++i) {
        const CaseResult &r = results[i];
        std::string rules = "kept";
        for (const std::string &rule : brokenRules(cases[i], r))
            rules = (rules == "kept" ? "BROKEN: " : rules + "; ") + rule;
        // An empty status is printed as "(empty)" so the cell is never blank.
        out << "| " << cases[i].name << " | " << (r.status.empty() ? "(empty)" : r.status) << " | " << r.colour
            << " | " << yesNo(r.resultShown) << " | " << yesNo(r.receiptPrinted) << " | " << r.commit << " | "
            << r.requestsSent << " / " << r.requestsAtService << " | " << r.bookingsAdded << " | " << rules << " |\n";
    }
    return out.str();
}

} // namespace terminal::faultmatrix
