// One full booking round trip on the transaction panel against the reference service: from the
// commit button to the result shown (block, stamp, HTTP POST over loopback, service transaction,
// reply, result panel and customer view).
#include <ServiceBookingTransport.h>
#include <TfrmTransact.h>
#include <TransactTestSupport.h>

#include <BookingBlock.h>
#include <RunningCentral.h>
#include <ServiceClient.h>
#include <TokenForms.h>

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using transactions::testing::RecordingHost;

void BM_BookingRoundTrip(benchmark::State &state)
{
    central::testing::RunningCentral central;
    RecordingHost host;
    host.terminalSettings = transactions::testing::settingsFrom(central, "220200", "SHOP00002");
    transactions::TransactEnvironment env;
    env.host = &host;
    env.transport = std::make_shared<transactions::ServiceBookingTransport>(central.host());
    env.scrambler = transactions::testing::centralScrambler();
    env.formatAmount = &transactions::testing::euroAmount;
    transactions::TfrmTransact panel(std::move(env));
    panel.show();
    transactions::BookingCard card = transactions::testing::lookUpCard(central, "220200", 200001);

    for (auto _ : state) {
        state.PauseTiming();
        panel.ResetForCard(card);
        panel.btnNbrsClick(1);
        panel.btnNbrsClick(0);
        panel.btnNbrsClick(0); // 1,00
        panel.ConfirmAmount();
        state.ResumeTiming();

        panel.CommitBooking();

        state.PauseTiming();
        const transactions::BookingOutcome &outcome = panel.lastOutcome();
        if (!outcome.reply.success) {
            state.SkipWithError("booking refused");
            break;
        }
        card.balance = outcome.reply.newBalance;
        state.ResumeTiming();
    }
    state.counters["balance"] = double(card.balance);
}
BENCHMARK(BM_BookingRoundTrip)->Unit(benchmark::kMicrosecond);

// The same booking as a bare request (block, stamp, POST, reply), for the panel's share of the above.
void BM_BareBookingRequest(benchmark::State &state)
{
    central::testing::RunningCentral central;
    const protocol::Scrambler scrambler = transactions::testing::centralScrambler();
    transactions::BookingFields fields;
    fields.cardNumber = 200001;
    fields.balance = 2500;
    fields.value = 100;
    fields.projectCode = "220200";
    fields.terminalCode = "SHOP00002";
    for (auto _ : state) {
        const std::string url = protocol::serviceUrl(
            central.host(), "/SW2012/Transact/Transact11.dll?"
                                + protocol::bookingStampedBlock(scrambler, protocol::Timestamp::now(),
                                                                transactions::bookingBlock(fields)));
        const std::string reply = protocol::ServicePost(url, {});
        benchmark::DoNotOptimize(reply);
        fields.balance += 100; // a new request text each time: the service books every one
    }
}
BENCHMARK(BM_BareBookingRequest)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
