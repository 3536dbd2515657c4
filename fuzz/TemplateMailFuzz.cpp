// The service's template mail request. The input holds the plain values (from, fromEmail, to,
// toEmail, subject, one a line) and the HTML after them; they travel as the terminal sends them
// (scrambled headers with the checksum, the body in Base64). A first byte '!' sends the lines as
// they stand instead (scrambled names, raw values, raw body). Whatever is accepted must make an
// SMTP message whose header lines are only its own.
#include "FuzzSupport.h"

#include <MailRequests.h>

#include <Checksums.h>

#include <algorithm>
#include <array>
#include <sstream>

namespace {

constexpr std::array<std::string_view, 5> kNames{"from", "fromEmail", "to", "toEmail", "subject"};
constexpr std::array<std::string_view, 8> kHeaderLines{"Date: ", "From: ", "To: ", "Subject: ", "Message-ID: ",
                                                       "MIME-Version: ", "Content-Type: ", "Content-Transfer-Encoding: "};

bool plainText(std::string_view value)
{
    return std::none_of(value.begin(), value.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::string_view text = fuzz::textOf(data, size);
    const bool raw = !text.empty() && text.front() == '!';
    if (raw)
        text.remove_prefix(1);
    const protocol::Scrambler scrambler = fuzz::demoScrambler();

    std::array<std::string, 5> values;
    std::size_t at = 0;
    for (std::string &value : values) {
        const std::size_t end = text.find('\n', at);
        value = std::string(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
    const std::string html(text.substr(at));

    std::vector<std::pair<std::string, std::string>> headers;
    std::string joined;
    for (std::size_t i = 0; i < values.size(); ++i) {
        headers.emplace_back(scrambler.Scramble(kNames[i]), raw ? values[i] : scrambler.Scramble(values[i]));
        joined += values[i];
    }
    headers.emplace_back(scrambler.Scramble("checksum"), protocol::BlockChecksum(joined));
    const central::ReadMail read =
        central::readTemplateMail(headers, raw ? html : central::encodeBase64(html), scrambler);

    if (!raw) {
        const bool sendable = std::all_of(values.begin(), values.end(), plainText)
            && central::isPlainAddress(values[1]) && central::isPlainAddress(values[3]);
        fuzz::require((read.fault == central::MailFault::None) == sendable,
                      "a mail the terminal builds is accepted exactly when it can be sent as written");
        if (sendable)
            fuzz::require(read.mail.html == html && read.mail.subject == values[4], "the mail reads back as sent");
    }
    if (read.fault != central::MailFault::None)
        return 0;
    const std::string message = central::smtpMessage(read.mail, "1 Jan 2026 00:00:00 +0000", "1@fuzz");
    std::istringstream lines(message.substr(0, message.find("\r\n\r\n") + 2));
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line);) {
        fuzz::require(!line.empty() && line.back() == '\r', "header lines end in CR LF");
        const bool own = std::any_of(kHeaderLines.begin(), kHeaderLines.end(),
                                     [&](std::string_view name) { return line.rfind(name, 0) == 0; });
        fuzz::require(own, "every header line is one the service writes");
        ++count;
    }
    fuzz::require(count == kHeaderLines.size(), "the message has exactly its own header lines");
    return 0;
}
