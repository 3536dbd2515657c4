/*
 * Records a program error in two places: a local log file under the program folder and, when
 * configured, a report to the error-log service. A process-wide setting guarded by a mutex holds
 * the configuration that configureErrorReport stores. The short ReportProgramError copies that
 * configuration under the lock and hands it to the full overload. The full overload writes the log
 * first, then either GETs a product query or POSTs a JSON record. The JSON and query builders are
 * pure functions over the given strings, and every failure along the way is swallowed.
 */
#include "ErrorReport.h"

#include "DeploymentConfig.h"
#include "OwnerOnlyFile.h"

#include <filesystem>
#include <mutex>

namespace protocol {
namespace {

// One configuration shared by every thread; the mutex guards both its replacement and the copy
// each report takes.
struct ReportSettings {
    std::mutex mutex;
    ErrorReportConfig config;
};

ReportSettings &reportSettings()
{
    // Built on first use; a report made before configureErrorReport sees a default
    // ErrorReportConfig, which is disabled and has an empty programFolder, so its log folder is
    // "log" relative to the working directory.
    static ReportSettings instance;
    return instance;
}

void writeLocalLog(const ErrorReportConfig &config, std::string_view errorText)
{
    namespace fs = std::filesystem;
    // Directory errors are ignored; if the folder cannot be made, writeOwnerOnly fails and the
    // line is lost without notice.
    std::error_code ignored;
    const fs::path folder = fs::path(config.programFolder) / "log";
    fs::create_directories(folder, ignored);
    // An empty clock function falls back to the current time, so a config built without one still
    // names its files.
    const fs::path file = folder / (formatYyyymmddhhnnsszzz(config.clock ? config.clock() : Timestamp::now()) + ".log");
    std::string line(errorText);
    line += '\n';
    // Two errors within one millisecond share the name; appending keeps both. Error texts may
    // name customers: owner-only.
    writeOwnerOnly(file, line, WriteMode::Append);
}

// Appends "name": "value" with only the value escaped; the names passed here are fixed literals.
void appendMember(std::string &json, std::string_view name, std::string_view value)
{
    json += '"';
    json += name;
    json += "\": \"";
    json += jsonEscaped(value);
    json += '"';
}

} // namespace

std::string jsonEscaped(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    // The result is at least as long as the input, so the input length is a lower bound for the
    // reservation.
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0x0F];
            } else {
                out += ch;
            }
        }
    }
    return out;
}

std::string errorRecordJson(std::string_view apiKey, std::string_view errorText, std::string_view projectCode)
{
    // Members go in a fixed order, with ", " between them and " }" to close, matching the layout
    // shown in the header.
    std::string json = "{";
    appendMember(json, "apiKey", apiKey);
    json += ", ";
    appendMember(json, "attachment", apiKey);
    json += ", ";
    appendMember(json, "error", errorText);
    json += ", ";
    appendMember(json, "program", kErrorReportProgram);
    json += ", ";
    appendMember(json, "project", projectCode);
    json += " }";
    return json;
}

std::string productErrorQuery(std::string_view errorText, std::string_view projectCode, std::string_view product,
                              std::string_view code)
{
    // Every value is form-encoded, so a blank in the error text travels as '+' and an '&' as %26.
    return std::string(kProductErrorReportPath) + "?error=" + formUrlEncode(errorText) + "&project="
           + formUrlEncode(projectCode) + "&product=" + formUrlEncode(product) + "&code=" + formUrlEncode(code);
}

ErrorReportConfig errorReportConfigFor(const DeploymentConfig &deployment, std::string programFolder)
{
    ErrorReportConfig config;
    config.programFolder = std::move(programFolder);
    config.serviceHost = deployment.serviceHost;
    config.apiKey = deployment.errorReportKey;
    config.enabled = deployment.errorReportEnabled;
    // Only the proxy and CA settings come from the deployment; product stays empty, so reports
    // configured here take the POST path.
    config.client = clientOptionsFor(deployment);
    return config;
}

void configureErrorReport(ErrorReportConfig config)
{
    ReportSettings &s = reportSettings();
    const std::lock_guard lock(s.mutex);
    s.config = std::move(config);
}

void ReportProgramError(std::string_view projectCode, std::string_view errorText) noexcept
{
    try {
        ErrorReportConfig config;
        {
            ReportSettings &s = reportSettings();
            const std::lock_guard lock(s.mutex);
            // Copied so the network work below runs without holding the lock; a
            // configureErrorReport during a report affects only later reports.
            config = s.config;
        }
        ReportProgramError(config, projectCode, errorText);
    } catch (...) {
        // The report of an error must never raise one.
    }
}

void ReportProgramError(const ErrorReportConfig &config, std::string_view projectCode,
                        std::string_view errorText) noexcept
{
    try {
        // The local log is written first and whatever enabled, key or host say, so a disabled or
        // unreachable service still leaves the record on disk.
        writeLocalLog(config, errorText);
        if (!config.enabled || config.apiKey.empty() || config.serviceHost.empty())
            return;
        ClientOptions options = config.client;
        // The report's own limits and content type replace whatever config.client carried; only
        // its proxy and CA settings survive.
        options.connectTimeoutMs = kErrorReportConnectTimeoutMs;
        options.timeoutMs = config.timeoutMs;
        options.contentType = "application/x-www-form-urlencoded";
        options.followRedirects = false;
        if (!config.product.empty()) {
            // A companion program's report: the key goes as the code parameter of the query, and
            // the reply is ignored.
            ServiceGet(serviceUrl(config.serviceHost,
                                  productErrorQuery(errorText, projectCode, config.product, config.apiKey)),
                       options);
            return;
        }
        // One line to ServicePost, whose formBody sends a single line trimmed and unencoded, so
        // the JSON arrives as built.
        ServicePost(serviceUrl(config.serviceHost, kErrorReportPath),
                    {errorRecordJson(config.apiKey, errorText, projectCode)}, options);
    } catch (...) {
        // A failed report is ignored and not retried.
    }
}

} // namespace protocol
