/*
 * Reads the deployment INI file into a DeploymentConfig, or into one DeploymentError naming the
 * first key that is missing or malformed. parseDeploymentConfig works on text alone, through a
 * Reader that keeps at most one error while it still reads every key. loadDeploymentConfig adds
 * reading the file, resolves a relative CA path and checks that the CA file can be read.
 * secretFilePermissionError is a separate check on the file's mode bits.
 */
#include "DeploymentConfig.h"

#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <sys/stat.h>

namespace protocol {
namespace {

// Keeps only the first failure: later calls still return values (empty or zero), but fail ignores
// their messages, so the error names the earliest bad key in read order.
struct Reader {
    const IniFile &file;
    const std::string &path;
    std::optional<DeploymentError> error;

    void fail(std::string_view section, std::string_view key, std::string_view what)
    {
        if (!error)
            error = DeploymentError{path + ": [" + std::string(section) + "] " + std::string(key) + " "
                                    + std::string(what)};
    }

    std::string required(std::string_view section, std::string_view key)
    {
        const auto v = file.value(section, key);
        if (!v || v->empty()) {
            fail(section, key, "is missing");
            return {};
        }
        return *v;
    }

    // Parsed into 64 bits so that values just past the 32-bit range are caught: "4294967296"
    // fails, as do "-1", "+5" and "12x", while an empty value fails as missing.
    std::uint32_t unsigned32(std::string_view section, std::string_view key)
    {
        const std::string text = required(section, key);
        if (error)
            return 0;
        std::uint64_t value = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec != std::errc() || end != text.data() + text.size() || value > 0xFFFFFFFFull) {
            fail(section, key, "must be a decimal number from 0 to 4294967295");
            return 0;
        }
        return static_cast<std::uint32_t>(value);
    }

    // Needs exactly 30 characters, each a digit below base after upper-casing. For base 10 the
    // letter "A" maps to 10 and fails, and characters outside 0-9 and A-F map to 99, so they fail
    // in either base. On failure the array may be partly filled, but the error makes the caller
    // discard it.
    std::array<int, 30> keyDigits(std::string_view section, std::string_view key, int base)
    {
        std::array<int, 30> digits{};
        const std::string text = required(section, key);
        if (error)
            return digits;
        bool ok = text.size() == digits.size();
        for (std::size_t i = 0; ok && i < text.size(); ++i) {
            const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
            const int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : 99;
            ok = d < base;
            digits[i] = d;
        }
        if (!ok)
            fail(section, key, base == 10 ? "must be 30 decimal digits" : "must be 30 hexadecimal digits");
        return digits;
    }
};

// Exactly 22 characters, each a letter, a digit, '+' or '/', with no '=' padding.
bool isReportKey(std::string_view key)
{
    if (key.size() != 22)
        return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/')
            return false;
    return true;
}

} // namespace

bool hostHasHttpScheme(std::string_view host)
{
    const auto startsWith = [host](std::string_view scheme) {
        return host.size() >= scheme.size() && equalsIgnoringCase(host.substr(0, scheme.size()), scheme);
    };
    return startsWith("http://") || startsWith("https://");
}

std::variant<DeploymentConfig, DeploymentError> parseDeploymentConfig(std::string_view text,
                                                                      const std::string &pathForMessages)
{
    DeploymentConfig config;
    config.file = IniFile::parse(text);
    Reader r{config.file, pathForMessages, std::nullopt};

    config.serviceHost = r.required("Service", "Host");
    // A host without "://" is accepted as it stands; one with a scheme must use http or https, in
    // any letter case.
    if (config.serviceHost.find("://") != std::string::npos && !hostHasHttpScheme(config.serviceHost))
        r.fail("Service", "Host", "must be host[:port], http://host[:port] or https://host[:port]");
    config.caFile = config.file.value("Service", "CaFile").value_or("");
    config.scrambler.start = r.unsigned32("Scrambler", "Start");
    config.scrambler.multiplier = r.unsigned32("Scrambler", "Multiplier");
    config.scrambler.addend = r.unsigned32("Scrambler", "Addend");
    config.cardKey = r.keyDigits("Barcode", "CardKey", 10);
    config.voucherKey = r.keyDigits("Barcode", "VoucherKey", 16);
    // Only the exact value "1" enables reports; "true", "yes" or a missing key leave them off.
    config.errorReportEnabled = config.file.value("ErrorReport", "Enabled").value_or("0") == "1";
    config.errorReportKey = config.file.value("ErrorReport", "Key").value_or("");
    if (config.errorReportEnabled && !isReportKey(config.errorReportKey))
        r.fail("ErrorReport", "Key", "must be 22 letters, digits, '+' or '/' when error reports are enabled");
    config.proxyHost = config.file.value("Proxy", "Host").value_or("");
    config.proxyUser = config.file.value("Proxy", "User").value_or("");
    config.proxyPassword = config.file.value("Proxy", "Password").value_or("");

    if (r.error)
        return *r.error;
    return config;
}

std::variant<DeploymentConfig, DeploymentError> loadDeploymentConfig(const std::string &path)
{
    const auto text = readTextFile(path);
    if (!text)
        return DeploymentError{path + ": the file is missing or cannot be read"};
    auto parsed = parseDeploymentConfig(*text, path);
    auto *config = std::get_if<DeploymentConfig>(&parsed);
    if (!config || config->caFile.empty())
        return parsed;
    const std::filesystem::path caFile(config->caFile);
    // A relative CaFile is taken from the config file's folder: "ca.pem" beside "/etc/app/app.ini"
    // becomes "/etc/app/ca.pem".
    if (caFile.is_relative())
        config->caFile = (std::filesystem::path(path).parent_path() / caFile).string();
    // Checked here so that start-up names the key rather than failing the connectivity test.
    if (!readTextFile(config->caFile))
        return DeploymentError{path + ": [Service] CaFile cannot be read"};
    return parsed;
}

std::optional<DeploymentError> secretFilePermissionError(const std::string &path)
{
    struct stat info {};
    // A file that cannot be stat'ed passes, and so does one with no group or other permission
    // bits; mode 0640 is refused while 0600 passes.
    if (::stat(path.c_str(), &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return std::nullopt;
    return DeploymentError{path + " can be read or changed by others than its owner; run: chmod 600 " + path};
}

} // namespace protocol
