/*
 * Turns the command line into an Options value or into the message of the first error met, and
 * gives the usage text. parseOptions walks the arguments once. An option that needs a value takes
 * it either from a "--name=value" argument or from the next argument, and checks it at once, so
 * the first bad option ends parsing. Both address options go through parseListen, which splits off
 * the host and the port. Anything not given keeps the defaults declared in Options.
 */
#include "Options.h"

#include "ReplyList.h"

#include <ExitCodes.h>

namespace central {
namespace {

// "ADDR:PORT" or "[v6addr]:PORT".
bool parseListen(const std::string &text, Options &options)
{
    // rfind takes the last colon, so an IPv6 host keeps its own colons. For example "[::1]:8080"
    // splits into "[::1]" and "8080", and the brackets are then removed. A leading colon, as in
    // ":8080", leaves no host and is refused.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    // -1 is the default for text that is not a number, so such a port falls into the range check
    // and is refused.
    const int port = protocol::toIntDefault(text.substr(colon + 1), -1);
    if (port < 0 || port > 65535 || host.empty())
        return false;
    // Host and port are written only after every check passed, so a failed parse leaves the target
    // Options unchanged.
    options.host = host;
    options.port = port;
    return true;
}

} // namespace

std::variant<Options, OptionsError> parseOptions(const std::vector<std::string> &args)
{
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::string value;
        bool hasValue = false;
        // The split happens only for arguments that begin with "--", and only at the first '='.
        // For example "--db=a=b" gives the name "--db" and the value "a=b", while "-h=x" stays
        // whole and is reported as unknown.
        if (const std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        // Consumes the next argument by advancing i, so the loop does not read that argument again
        // as an option. It returns false at the end of the list. A value given after '=' is used
        // as it is, even when empty: "--db=" reaches the empty check and is refused.
        const auto takeValue = [&]() -> bool {
            if (hasValue)
                return true;
            if (i + 1 >= args.size())
                return false;
            value = args[++i];
            return true;
        };
        if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--version" || name == "-v") {
            options.version = true;
        } else if (name == "--seed") {
            options.seed = true;
        } else if (name == "--migrate-only") {
            options.migrateOnly = true;
        } else if (name == "--copy-to") {
            if (!takeValue() || value.empty())
                return OptionsError{"--copy-to needs a PostgreSQL database (postgresql://... or a conninfo)"};
            options.copyTo = value;
        } else if (name == "--listen") {
            if (!takeValue() || !parseListen(value, options))
                return OptionsError{"--listen needs ADDR:PORT with a port from 0 to 65535"};
        } else if (name == "--db") {
            if (!takeValue() || value.empty())
                return OptionsError{"--db needs a file name or a PostgreSQL database"};
            options.database = value;
        } else if (name == "--deployment") {
            if (!takeValue() || value.empty())
                return OptionsError{"--deployment needs a file name"};
            options.deployment = value;
        } else if (name == "--postcodes") {
            if (!takeValue() || value.empty())
                return OptionsError{"--postcodes needs a file name"};
            options.postcodes = value;
        } else if (name == "--smtp") {
            // A scratch Options receives what parseListen writes, so the relay's host and port do
            // not overwrite the listen address.
            Options relay;
            // Port 0 is allowed for --listen, where it picks a free port, but a relay must have a
            // real port.
            if (!takeValue() || !parseListen(value, relay) || relay.port == 0)
                return OptionsError{"--smtp needs HOST:PORT of the SMTP relay"};
            options.smtpHost = relay.host;
            options.smtpPort = relay.port;
        } else if (name == "--mail-from") {
            // Refuses CR, LF, angle brackets and spaces, and requires an '@'. An empty value fails
            // the '@' test, so it needs no check of its own.
            if (!takeValue() || value.find_first_of("\r\n<> ") != std::string::npos || value.find('@') == std::string::npos)
                return OptionsError{"--mail-from needs one plain e-mail address"};
            options.mailFrom = value;
        } else if (name == "--deposit-port") {
            // A missing value becomes -1 and is refused by the range check with the same message
            // as a bad number. Port 0 passes.
            options.depositPort = takeValue() ? protocol::toIntDefault(value, -1) : -1;
            if (options.depositPort < 0 || options.depositPort > 65535)
                return OptionsError{"--deposit-port needs a port from 0 to 65535"};
        } else if (name == "--max-connections") {
            // The fallback 0 lies below the minimum of 1, so a missing or non-numeric count
            // reports the range message.
            options.maxConnections = takeValue() ? protocol::toIntDefault(value, 0) : 0;
            if (options.maxConnections < 1 || options.maxConnections > 100000)
                return OptionsError{"--max-connections needs a number from 1 to 100000"};
        } else if (name == "--max-connections-per-address") {
            options.maxConnectionsPerAddress = takeValue() ? protocol::toIntDefault(value, 0) : 0;
            if (options.maxConnectionsPerAddress < 1 || options.maxConnectionsPerAddress > 100000)
                return OptionsError{"--max-connections-per-address needs a number from 1 to 100000"};
        } else if (name == "--cert") {
            if (!takeValue() || value.empty())
                return OptionsError{"--cert needs a file name"};
            options.certificate = value;
        } else if (name == "--key") {
            if (!takeValue() || value.empty())
                return OptionsError{"--key needs a file name"};
            options.key = value;
        } else {
            // Positional arguments are unknown options too; the first unknown one ends parsing.
            return OptionsError{"unknown option: " + args[i]};
        }
    }
    // Checked after the loop because --cert and --key may come in either order.
    if (options.certificate.empty() != options.key.empty())
        return OptionsError{"--cert and --key go together"};
    return options;
}

std::string usageText()
{
    // Written by hand, apart from the defaults in Options; the exit-code section is appended from
    // program::exitCodeHelp for the five codes listed.
    return "Usage: stampcentral [options]\n"
           "  --listen ADDR:PORT   address to serve on (default 127.0.0.1:8080; port 0 picks a free port)\n"
           "  --db FILE            SQLite database (default stampcentral.db; created when missing)\n"
           "  --db postgresql://USER@HOST:PORT/NAME  or a conninfo (\"host=... dbname=...\"): PostgreSQL\n"
           "                       instead, shared by any number of instances\n"
           "  --migrate-only       bring the database's schema up to date (and --seed, --postcodes) and end\n"
           "  --copy-to DB         copy the SQLite store of --db into an empty PostgreSQL database and end\n"
           "  --deployment FILE    Deployment.ini with the [Scrambler] constants\n"
           "                       (default Settings/Deployment.ini)\n"
           "  --smtp HOST:PORT     deliver the mail outbox through this SMTP relay (without it the outbox is the record)\n"
           "  --mail-from ADDR     sender address of the app-data mails (default stampcentral@localhost)\n"
           "  --cert FILE          serve HTTPS with this PEM certificate (chain); needs --key\n"
           "  --key FILE           the certificate's PEM private key, without pass phrase, owner-only\n"
           "  --deposit-port PORT  also serve the deposit-machine service on PORT of the same address,\n"
           "                       with the basic-authentication account of [Deposit] in the deployment file\n"
           "  --max-connections N  open connections at most (default 1000); further clients wait to connect\n"
           "  --max-connections-per-address N\n"
           "                       open connections of one client address (default 64); raise it behind a\n"
           "                       front proxy, which connects for all its clients\n"
           "  --seed               create the demo projects and cards when the database has none\n"
           "  --postcodes FILE     load the postcode table from FILE (CSV), replacing the stored one\n"
           "  --version            show the program's version\n"
           "  --help               show this text\n\n"
           + program::exitCodeHelp({program::kExitOk, program::kExitFailure, program::kExitUsage,
                                    program::kExitConfiguration, program::kExitUnavailable});
}

} // namespace central
