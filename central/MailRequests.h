#pragma once

#include "Base64.h"

// The mail service's requests, read without I/O: the template mail (scrambled header names and
// values, a Base64 body) and the app-data query (a card barcode scrambled three times).
#include <Scrambler.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace central {

// One mail as the outbox keeps it. Names and subject are Windows-1252 bytes, the body UTF-8 HTML.
struct OutgoingMail {
    std::string kind; // "template" or "appdata"
    std::string fromName;
    std::string fromEmail;
    std::string toName;
    std::string toEmail;
    std::string subject;
    std::string html;
};

enum class MailFault {
    None,
    MissingHeader,   // one of the six headers is absent
    Checksum,        // the checksum does not match the plain values
    HeaderInjection, // a value holds a line break or another control character
    BadAddress,      // an address that is not one plain mailbox
    BadBody,         // the body is not Base64
};

struct ReadMail {
    MailFault fault = MailFault::None;
    OutgoingMail mail;
};

ReadMail readTemplateMail(const std::vector<std::pair<std::string, std::string>> &headers, std::string_view body,
                          const protocol::Scrambler &scrambler);

// The 14-digit card barcode of an app-data query, or nothing.
std::optional<std::string> readAppDataBarcode(std::string_view query, const protocol::Scrambler &scrambler);

// True for one plain mailbox: local@domain of the characters an address needs, nothing that could
// end a header or an SMTP command.
bool isPlainAddress(std::string_view address);

// The message as it goes to the SMTP relay: headers (names and subject RFC 2047 encoded), the
// HTML body in Base64 lines.
std::string smtpMessage(const OutgoingMail &mail, std::string_view date, std::string_view messageId);

} // namespace central
