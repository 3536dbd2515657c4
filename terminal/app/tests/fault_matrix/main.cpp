// Drives one booking through each fault on the line between the terminal and its service and
// prints what came of it as a Markdown table. Exits with 1 when a booking broke a rule.
#include "BookingOnTheLine.h"

#include <Trace.h>
#include <sounds/Sounds.h>
#include <sounds/SoundOutput.h>

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    framework::RecordingSoundOutput sounds;
    framework::sounds::setOutput(&sounds);
    protocol::configureTrace({}, false);

    using namespace terminal::faultmatrix;
    std::vector<CaseResult> results;
    int broken = 0;
    for (const FaultCase &fault : faultCases()) {
        try {
            results.push_back(bookUnder(fault));
        } catch (const std::exception &error) {
            std::fprintf(stderr, "%s: %s\n", fault.name, error.what());
            return 1;
        }
        for (const std::string &rule : brokenRules(fault, results.back())) {
            std::fprintf(stderr, "%s: broken rule: %s\n", fault.name, rule.c_str());
            ++broken;
        }
    }
    std::fputs(markdownTable(faultCases(), results).c_str(), stdout);
    framework::sounds::setOutput(nullptr);
    return broken == 0 ? 0 : 1;
}
