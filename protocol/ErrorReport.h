#pragma once

#include "ServiceClient.h"
#include "Stamps.h"

#include <functional>
#include <string>
#include <string_view>

namespace protocol {

struct DeploymentConfig;

inline constexpr std::string_view kErrorReportPath = "/push/logtoserver.dll";
inline constexpr std::string_view kErrorReportProgram = "Stampwise Classic";
// The companion programs (the camera reader) report to the error-log service by a GET of this path.
inline constexpr std::string_view kProductErrorReportPath = "/push/ErrorLogServer.dll/posterror";
inline constexpr long kErrorReportConnectTimeoutMs = 2000;
// The report runs where the error was caught and holds the screen meanwhile: a short limit.
inline constexpr long kErrorReportTimeoutMs = 5000;

struct ErrorReportConfig {
    std::string programFolder; // local logs go to programFolder/log
    std::string serviceHost;
    std::string apiKey;        // secret: only ever sent to the service
    // Empty: the terminal's error record. A product name (a companion program): a GET of the
    // product's query (productErrorQuery) with apiKey as its access code.
    std::string product;
    bool enabled = false;      // without it (or without key or host) only the local log is written
    ClientOptions client;      // proxy settings; time-outs and content type are the report's own
    long timeoutMs = kErrorReportTimeoutMs; // the whole post; a report that runs out is dropped
    std::function<Timestamp()> clock = &Timestamp::now;
};

ErrorReportConfig errorReportConfigFor(const DeploymentConfig &deployment, std::string programFolder);

// The configuration ReportProgramError(projectCode, errorText) uses; set once at start-up.
void configureErrorReport(ErrorReportConfig config);

// Writes errorText into log/<yyyymmddhhnnsszzz>.log (owner-only) and posts the error record to
// the service; the reply and any failure are ignored. Never throws.
void ReportProgramError(std::string_view projectCode, std::string_view errorText) noexcept;
void ReportProgramError(const ErrorReportConfig &config, std::string_view projectCode,
                        std::string_view errorText) noexcept;

// {"apiKey": "...", "attachment": "...", "error": "...", "program": "Stampwise Classic", "project": "..." }
std::string errorRecordJson(std::string_view apiKey, std::string_view errorText, std::string_view projectCode);

// kProductErrorReportPath and "?error=<errorText>&project=<projectCode>&product=<product>&code=<code>",
// every value URL-encoded.
std::string productErrorQuery(std::string_view errorText, std::string_view projectCode, std::string_view product,
                              std::string_view code);

// The text as the inside of a JSON string: quote, backslash and control characters escaped,
// every other byte (including bytes of 0x80 and above) as it is.
std::string jsonEscaped(std::string_view text);

} // namespace protocol
