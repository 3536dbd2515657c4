/*
 * Runs the central service from the command line. Options are parsed first, and help, version and
 * the PostgreSQL copy return before any configuration is read. The deployment file then supplies
 * the scrambler, card key, error-report key and PIN pepper, and an optional certificate turns on
 * TLS. A database lock is taken before the HTTP and deposit ports are bound, and only once both
 * are held is the schema created, optional demo data and postcodes loaded, and mail delivery
 * started. A separate thread waits for SIGINT or SIGTERM and stops the server, and each early
 * failure returns its own exit code.
 */
#include "CentralMain.h"

#include "CentralServer.h"
#include "DatabaseLock.h"
#include "DepositMachineService.h"
#include "DemoData.h"
#include "MailDelivery.h"
#include "DeploymentConfig.h"
#include "Options.h"
#include "SqlDialect.h"
#include "StoreCopy.h"

#include <ExitCodes.h>
#include <ProgramVersion.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

namespace central {
namespace {

// The PIN hashes' key must not itself be guessable.
constexpr std::size_t kMinPinPepperLength = 16;

// Replaces the postcode table with the file's ranges, in one transaction; the error message, or
// empty when loaded.
std::string loadPostcodeFile(Store &store, const std::string &path)
{
    // Binary mode hands the bytes to the parser exactly as stored.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "cannot read the postcode file " + path;
    std::ostringstream text;
    text << file.rdbuf();
    // The whole file is parsed before the store is touched, so one bad line returns here and the
    // existing postcode table stays as it was.
    const auto parsed = parsePostcodeCsv(text.str());
    if (const auto *error = std::get_if<PostcodeCsvError>(&parsed))
        return path + " line " + std::to_string(error->line) + ": " + error->message + "; nothing loaded";
    const auto &ranges = std::get<std::vector<PostcodeRange>>(parsed);
    store.replacePostcodes(ranges);
    std::printf("loaded %zu postcode ranges from %s\n", ranges.size(), path.c_str());
    return {};
}

// --copy-to: the SQLite store of --db into PostgreSQL.
int copyToPostgres(const Options &options)
{
    // A non-empty error in the report means the copy failed.
    const CopyReport report = copyStore(options.database, options.copyTo);
    if (!report.error.empty()) {
        // The target appears in output only through redactedTarget, never as it was given.
        std::fprintf(stderr, "stampcentral: copy to %s: %s; nothing copied\n",
                     redactedTarget(options.copyTo).c_str(), report.error.c_str());
        return program::kExitFailure;
    }
    // One line per copied table with its row count.
    for (const auto &[table, rows] : report.rows)
        std::printf("%s: %lld rows\n", table.c_str(), rows);
    std::printf("copied %s to %s\n", options.database.c_str(), redactedTarget(options.copyTo).c_str());
    return program::kExitOk;
}

int usageError(const std::string &message)
{
    // The message comes first and the full usage text follows it.
    std::fprintf(stderr, "stampcentral: %s\n%s", message.c_str(), usageText().c_str());
    return program::kExitUsage;
}

} // namespace

int runStampcentral(int argc, char **argv)
{
    // argv[0] is skipped when present. For example, argc 2 with {"stampcentral", "--seed"} gives
    // {"--seed"}, and argc 0 gives an empty list.
    const auto parsed = parseOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (const auto *error = std::get_if<OptionsError>(&parsed))
        return usageError(error->message);
    const Options &options = std::get<Options>(parsed);
    // Help is checked before version, so it wins when both are given.
    if (options.help) {
        std::fputs(usageText().c_str(), stdout);
        return program::kExitOk;
    }
    if (options.version) {
        std::printf("%s\n", program::versionText("stampcentral").c_str());
        return program::kExitOk;
    }
    // The copy runs without the deployment file, the lock or any server.
    if (!options.copyTo.empty())
        return copyToPostgres(options);

    // The deployment file's permissions are checked before it is read; a failure stops start-up
    // without loading it.
    if (const auto open = protocol::secretFilePermissionError(options.deployment)) {
        std::fprintf(stderr, "stampcentral: %s\n", open->message.c_str());
        return program::kExitConfiguration;
    }
    // The messages of the loader name the file, section and key, never a value.
    const auto deployment = protocol::loadDeploymentConfig(options.deployment);
    if (const auto *error = std::get_if<protocol::DeploymentError>(&deployment)) {
        std::fprintf(stderr, "stampcentral: %s\n", error->message.c_str());
        return program::kExitConfiguration;
    }
    ServiceConfig config;
    // std::get cannot throw here or below, because the error alternative has already returned.
    config.scrambler = std::get<protocol::DeploymentConfig>(deployment).scrambler;
    config.cardKey = std::get<protocol::DeploymentConfig>(deployment).cardKey;
    // The sender is overridden only when --mail-from was given; otherwise the ServiceConfig
    // default stays.
    if (!options.mailFrom.empty())
        config.mailSender = options.mailFrom;
    config.errorReportKey = std::get<protocol::DeploymentConfig>(deployment).errorReportKey;
    // A missing error-report key is only announced; start-up continues.
    if (config.errorReportKey.empty())
        std::printf("program-error reports are not kept: the deployment file has no [ErrorReport] Key\n");
    // A missing [Employees] PinPepper reads as an empty string.
    config.pinPepper = std::get<protocol::DeploymentConfig>(deployment).file.value("Employees", "PinPepper").value_or("");
    // An empty pepper is allowed and leaves PIN hashes unkeyed, but a present one must be long
    // enough. A 10-character pepper stops start-up; a 16-character one passes.
    if (!config.pinPepper.empty() && config.pinPepper.size() < kMinPinPepperLength) {
        std::fprintf(stderr, "stampcentral: %s: [Employees] PinPepper needs at least %zu characters\n",
                     options.deployment.c_str(), kMinPinPepperLength);
        return program::kExitConfiguration;
    }
    if (config.pinPepper.empty())
        std::printf("employee PIN hashes are not keyed: the deployment file has no [Employees] PinPepper\n");

    HttpServerOptions serverOptions;
    serverOptions.maxConnections = static_cast<std::size_t>(options.maxConnections);
    serverOptions.maxConnectionsPerAddress = static_cast<std::size_t>(options.maxConnectionsPerAddress);
    // TLS is used only when a certificate is given, and its key file gets the same permission
    // check as the deployment file.
    if (!options.certificate.empty()) {
        if (const auto open = protocol::secretFilePermissionError(options.key)) {
            std::fprintf(stderr, "stampcentral: %s\n", open->message.c_str());
            return program::kExitConfiguration;
        }
        auto loaded = TlsContext::load(options.certificate, options.key);
        if (const auto *error = std::get_if<std::string>(&loaded)) {
            std::fprintf(stderr, "stampcentral: %s\n", error->c_str());
            return program::kExitConfiguration;
        }
        // The loaded context lives in serverOptions, which is passed both to the HTTP server and
        // to the deposit listener.
        serverOptions.tls = std::get<std::shared_ptr<const TlsContext>>(std::move(loaded));
        std::printf("serving HTTPS with the certificate %s\n", options.certificate.c_str());
    }

    // Signals are taken by one waiting thread, which stops the server outside any signal handler.
    // Blocked before any thread starts, so that every thread inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // With SIGPIPE ignored, a write to a closed connection returns an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    // Nothing touches the database before this service is known to be its only one and has its
    // ports: a second service started by mistake leaves the running one's data alone.
    std::string lockError;
    // The lock stays held through `lock` for the rest of this function; lockError is filled only
    // on failure.
    const auto lock = DatabaseLock::take(options.database, lockError);
    if (!lock) {
        std::fprintf(stderr, "stampcentral: %s\n", lockError.c_str());
        return program::kExitFailure;
    }
    StorePool pool(options.database);
    std::unique_ptr<MailDelivery> delivery; // started once the database is ready
    // The callback must be in config before the server is built, because CentralServer takes
    // config by value. It captures delivery by reference, and delivery is still null until after
    // the schema step, so mail queued before then wakes nothing.
    if (!options.smtpHost.empty())
        config.mailQueued = [&delivery] {
            if (delivery)
                delivery->wake();
        };
    CentralServer server(pool, config, serverOptions);
    // Port 0 asks for any free port; the port actually bound is returned and printed later.
    const int port = server.bind(options.host, options.port);
    if (port < 0) {
        std::fprintf(stderr, "stampcentral: %s\n", server.error().c_str());
        return program::kExitUnavailable;
    }
    std::unique_ptr<DepositListener> deposit;
    // A negative deposit port turns the deposit listener off.
    if (options.depositPort >= 0) {
        std::string error;
        // The listener gets the deployment file and the same limits and TLS context as the HTTP
        // server.
        deposit = DepositListener::start(std::get<protocol::DeploymentConfig>(deployment).file, options.host,
                                         options.depositPort, serverOptions, error);
        if (!deposit) {
            std::fprintf(stderr, "stampcentral: %s\n", error.c_str());
            return program::kExitFailure;
        }
    }

    try {
        // This store is used only for start-up work, and its scope ends before serving begins.
        Store store(options.database);
        // The schema is created or updated before any seeding or postcode load.
        store.createSchema();
        if (options.seed) {
            const bool created = seedDemoData(store, protocol::Timestamp::now());
            std::printf("%s\n", created ? "demo data created" : "demo data already present, left as it is");
        }
        if (!options.postcodes.empty()) {
            // A bad postcode file stops start-up, after the schema step.
            const auto loaded = loadPostcodeFile(store, options.postcodes);
            if (!loaded.empty()) {
                std::fprintf(stderr, "stampcentral: %s\n", loaded.c_str());
                return program::kExitConfiguration;
            }
        }
        // Migrate-only returns after the schema and any loads, before mail delivery and serving
        // start.
        if (options.migrateOnly) {
            std::printf("schema of %s up to date\n", redactedTarget(options.database).c_str());
            return program::kExitOk;
        }
    } catch (const StoreUnavailable &e) {
        // A database server that does not answer (the SQLite file's failures are exit code 4).
        std::fprintf(stderr, "stampcentral: %s\n", e.what());
        return program::kExitFailure;
    } catch (const StoreError &e) {
        std::fprintf(stderr, "stampcentral: %s\n", e.what());
        return program::kExitUnavailable;
    }

    if (!options.smtpHost.empty()) {
        // Delivery starts only now that the schema exists. From here on, the mailQueued callback
        // reaches it.
        delivery = std::make_unique<MailDelivery>(pool, SmtpRelay{options.smtpHost, options.smtpPort}, config.clock);
        std::printf("delivering mail through %s:%d\n", options.smtpHost.c_str(), options.smtpPort);
    }
    std::printf("listening on %s:%d\n", options.host.c_str(), port);
    if (deposit)
        std::printf("deposit service listening on %s:%d\n", options.host.c_str(), deposit->port());
    // Flushed so the listening lines are visible before run() blocks.
    std::fflush(stdout);

    std::atomic<bool> signalled = false;
    // The signals are blocked in every thread, so sigwait here is the only place they are
    // received.
    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        signalled = true;
        server.stop();
    });
    // Blocks until stop(), whether that comes from the signal thread or from a failure inside the
    // server.
    const bool served = server.run();
    // If run() ended without a signal, the waiter is still in sigwait. A SIGTERM sent to that
    // thread ends the wait so join can return, and the stop() it then calls is allowed after
    // run().
    if (!signalled)
        pthread_kill(signalWaiter.native_handle(), SIGTERM);
    signalWaiter.join();
    std::printf("stopped\n");
    std::fflush(stdout);
    // 0 when run() reported a clean stop, otherwise 1.
    return served ? 0 : 1;
}

} // namespace central
