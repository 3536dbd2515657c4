#pragma once

#include <string>
#include <variant>
#include <vector>

namespace central {

struct Options {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string database = "stampcentral.db"; // a SQLite file, or a PostgreSQL URI or conninfo
    std::string copyTo;       // --copy-to: copy the SQLite store into this PostgreSQL database and end
    bool migrateOnly = false; // bring the store's schema up to date and end
    std::string deployment = "Settings/Deployment.ini";
    std::string certificate; // --cert and --key: serve HTTPS; both or neither
    std::string key;
    std::string postcodes; // a postcode table (CSV) that replaces the stored one
    std::string smtpHost; // --smtp: the relay that delivers the mail outbox; none: the outbox is the record
    int smtpPort = 0;
    std::string mailFrom; // --mail-from: sender of the app-data mails
    int depositPort = -1;  // the deposit-machine service's own port on the same address; -1: off
    int maxConnections = 1000;          // --max-connections: open connections at most
    int maxConnectionsPerAddress = 64;  // --max-connections-per-address: of one client address
    bool seed = false;
    bool help = false;
    bool version = false;
};

struct OptionsError {
    std::string message;
};

// The command line without the program name.
std::variant<Options, OptionsError> parseOptions(const std::vector<std::string> &args);
std::string usageText();

} // namespace central
