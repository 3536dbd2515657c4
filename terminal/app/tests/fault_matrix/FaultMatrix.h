#pragma once

// The faults on the line between a terminal and its service, one booking each, and the rules a
// booking must keep under every one of them. No screen here: the cases, the rules and the table.

#include <TestSupport.h>

#include <string>
#include <vector>

namespace terminal::faultmatrix {

// What the terminal has to show once the booking is over.
enum class Expected {
    NotMade, // "No connection: the transaction was not made."
    Unknown, // "No reply from the server: the outcome is unknown. ..."
};

// One fault, put in place by the relay in front of the service.
struct FaultCase {
    const char *name;
    protocol::testing::HoldingProxy::Mode mode;
    int replyStatus = 0; // the reply the relay gives in the service's place, where it gives one
    const char *replyBody = "";
    bool serviceBooks = false; // the request reaches the service, which books it
    Expected expected = Expected::Unknown;
};

const std::vector<FaultCase> &faultCases();

// What one booking under a fault came to.
struct CaseResult {
    std::string status;        // the main window's status line
    std::string colour;        // its colour: "red", "navy" or the colour's name
    bool resultShown = false;  // the transaction panel's result
    bool receiptPrinted = false;
    std::string commit;        // the commit button: "locked", "free" or "hidden"
    int requestsSent = 0;      // booking requests that reached the relay
    int requestsAtService = 0; // booking requests that reached the service
    int bookingsAdded = 0;     // bookings of the card that the service's database gained
};

// The rules the case broke; empty when it kept them all.
std::vector<std::string> brokenRules(const FaultCase &fault, const CaseResult &result);

// A Markdown table, one row per case, results in the order of the cases.
std::string markdownTable(const std::vector<FaultCase> &cases, const std::vector<CaseResult> &results);

} // namespace terminal::faultmatrix
