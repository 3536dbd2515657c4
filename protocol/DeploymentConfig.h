#pragma once

#include "IniFile.h"
#include "Scrambler.h"

#include <array>
#include <optional>
#include <string>
#include <variant>

namespace protocol {

// Settings/Deployment.ini: what a delivered installation needs and must never send or show.
struct DeploymentConfig {
    std::string serviceHost; // host[:port] (plain HTTP), http://host[:port] or https://host[:port]
    std::string caFile; // [Service] CaFile, optional: PEM bundle of a private CA for an https host
    ScramblerConstants scrambler;
    std::array<int, 30> cardKey{};    // key digits T[1..30], each 0..9
    std::array<int, 30> voucherKey{}; // key digits U[1..30], each 0..15
    std::string errorReportKey;
    bool errorReportEnabled = false;
    std::string proxyHost; // [Proxy] Host, optional: host:port of an HTTP proxy
    std::string proxyUser;
    std::string proxyPassword;
    IniFile file; // the whole file, for keys that later features add
};

// A failure names the file and, where one is at fault, the section and key.
struct DeploymentError {
    std::string message;
};

// True when the host begins with "http://" or "https://", in any case.
bool hostHasHttpScheme(std::string_view host);

// Reads the file; a relative CaFile is taken from the folder of the file and must be readable.
std::variant<DeploymentConfig, DeploymentError> loadDeploymentConfig(const std::string &path);
std::variant<DeploymentConfig, DeploymentError> parseDeploymentConfig(std::string_view text,
                                                                      const std::string &pathForMessages);

// A file of secrets (Deployment.ini with the scrambler constants, keys and credentials; the
// service's TLS key): a program refuses to start while its group or others may read or change it.
// The error names the file and the command that mends it; nothing when the permissions hold or the
// file is missing (the loader names that).
std::optional<DeploymentError> secretFilePermissionError(const std::string &path);

} // namespace protocol
