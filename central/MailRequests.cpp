/*
 * Reads and checks template mail requests and builds the SMTP text for delivery. readTemplateMail
 * finds five scrambled value headers and a checksum, unscrambles them, and verifies the checksum
 * over their concatenation. It then rejects control characters and non-plain addresses and decodes
 * the base64 body. smtpMessage renders the accepted mail with encoded display names and a base64
 * body. isPlainAddress is the address rule used both here and before sending.
 */
#include "MailRequests.h"

#include <Checksums.h>

#include <openssl/evp.h>

#include <algorithm>
#include <array>

namespace central {
namespace {

// Order matters: values are read by position (1 and 3 are addresses) and joined in this order for
// the checksum.
constexpr std::array<std::string_view, 5> kValueHeaders{"from", "fromEmail", "to", "toEmail", "subject"};

bool hasControlCharacter(std::string_view value)
{
    return std::any_of(value.begin(), value.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // CR and LF are below 0x20, so a rejected value can never start another header line.
        return u < 0x20 || u == 0x7F;
    });
}

std::string encodedWord(std::string_view text)
{
    // Empty text counts as plain and comes back unchanged.
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        // Letters, digits, blanks and a few marks stay as they are; anything that could read as
        // an address, a list or an encoded word goes encoded.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '.'
            || c == '-' || c == '\'';
    });
    if (plain)
        return std::string(text);
    // RFC 2047 encoded word with base64 ("B") encoding, labelled windows-1252.
    return "=?windows-1252?B?" + encodeBase64(text) + "?=";
}

} // namespace

bool isPlainAddress(std::string_view address)
{
    const std::size_t at = address.find('@');
    // Rejects empty, longer than 254, no '@', '@' first or last, or a second '@'. Example: "a@b"
    // passes, "a@" fails since at + 1 equals the size.
    if (address.empty() || address.size() > 254 || at == 0 || at == std::string_view::npos
        || address.find('@', at + 1) != std::string_view::npos || at + 1 >= address.size())
        return false;
    // Only ASCII letters, digits and . - _ + @ pass, so no blank, angle bracket or line break can
    // reach an SMTP command.
    return std::all_of(address.begin(), address.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
            || c == '_' || c == '+' || c == '@';
    });
}

ReadMail readTemplateMail(const std::vector<std::pair<std::string, std::string>> &headers, std::string_view body,
                          const protocol::Scrambler &scrambler)
{
    // Header names arrive scrambled; read each once.
    const auto find = [&](std::string_view name) -> std::optional<std::string> {
        // The wanted name is scrambled and compared case-insensitively against the raw keys. On
        // duplicate keys, the first match wins.
        const std::string scrambled = scrambler.Scramble(name);
        for (const auto &[key, value] : headers)
            if (key.size() == scrambled.size()
                && std::equal(key.begin(), key.end(), scrambled.begin(),
                              [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b)); }))
                return value;
        return std::nullopt;
    };
    ReadMail read;
    std::array<std::string, kValueHeaders.size()> values;
    std::string joined;
    for (std::size_t i = 0; i < kValueHeaders.size(); ++i) {
        const auto value = find(kValueHeaders[i]);
        if (!value) {
            read.fault = MailFault::MissingHeader;
            return read;
        }
        values[i] = scrambler.Unscramble(*value);
        joined += values[i];
    }
    const auto checksum = find("checksum");
    if (!checksum) {
        read.fault = MailFault::MissingHeader;
        return read;
    }
    // The checksum header is compared as received, not unscrambled.
    if (*checksum != protocol::BlockChecksum(joined)) {
        read.fault = MailFault::Checksum;
        return read;
    }
    // Faults are checked in a fixed order (missing, checksum, injection, address, body); only the
    // first is reported.
    if (std::any_of(values.begin(), values.end(), [](const std::string &v) { return hasControlCharacter(v); })) {
        read.fault = MailFault::HeaderInjection;
        return read;
    }
    if (!isPlainAddress(values[1]) || !isPlainAddress(values[3])) {
        read.fault = MailFault::BadAddress;
        return read;
    }
    const auto html = decodeBase64(body);
    if (!html) {
        read.fault = MailFault::BadBody;
        return read;
    }
    read.mail = {"template", values[0], values[1], values[2], values[3], values[4], *html};
    return read;
}

std::optional<std::string> readAppDataBarcode(std::string_view query, const protocol::Scrambler &scrambler)
{
    // The query is unscrambled three times; the result must be exactly 14 ASCII digits, else
    // nullopt.
    const std::string barcode = scrambler.Unscramble(scrambler.Unscramble(scrambler.Unscramble(query)));
    if (barcode.size() != 14 || !std::all_of(barcode.begin(), barcode.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return barcode;
}

std::string smtpMessage(const OutgoingMail &mail, std::string_view date, std::string_view messageId)
{
    const auto mailbox = [](const std::string &name, const std::string &address) {
        // An empty display name gives just "<address>".
        return name.empty() ? "<" + address + ">" : encodedWord(name) + " <" + address + ">";
    };
    std::string message;
    message += "Date: " + std::string(date) + "\r\n";
    message += "From: " + mailbox(mail.fromName, mail.fromEmail) + "\r\n";
    message += "To: " + mailbox(mail.toName, mail.toEmail) + "\r\n";
    message += "Subject: " + encodedWord(mail.subject) + "\r\n";
    message += "Message-ID: <" + std::string(messageId) + ">\r\n";
    message += "MIME-Version: 1.0\r\nContent-Type: text/html; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    const std::string body = encodeBase64(mail.html);
    // The base64 body goes out in 76-character lines, each ending CRLF; e.g. 200 characters become
    // lines of 76, 76 and 48.
    for (std::size_t i = 0; i < body.size(); i += 76)
        message += body.substr(i, 76) + "\r\n";
    return message;
}

} // namespace central
