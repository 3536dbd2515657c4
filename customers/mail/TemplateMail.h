#pragma once

#include <Scrambler.h>

#include <QString>

#include <string>
#include <string_view>
#include <vector>

namespace customers::mail {

inline constexpr std::string_view kSendEmailPath = "/push/SendEmailTemplate.dll/sendEmail";
inline constexpr std::string_view kSendAppDataPath = "/push/SendEmailTemplate.dll/sendAppData";
inline constexpr std::string_view kMailContentType = "application/x-www-form-urlencoded";
inline constexpr std::string_view kAppDataContentType = "text/xml";

// One e-mail the mail service sends on the terminal's behalf.
struct MailRequest {
    QString fromName;
    QString fromEmail;
    QString toName;
    QString toEmail;
    QString subject;
    QString htmlBody;
};

// The request headers of a template mail, in the order the service expects them:
// Scramble(name): Scramble(value) for "from", "fromEmail", "to", "toEmail" and "subject", then
// Scramble("checksum"): BlockChecksum of the five plain values joined (not scrambled). Values
// travel as Windows-1252 bytes.
std::vector<std::string> templateMailHeaders(const MailRequest &mail, const protocol::Scrambler &scrambler);

// The HTML body as one line of Base64 (of its UTF-8 bytes).
std::string templateMailBody(const QString &html);

// The service's answer: accepted when the trimmed reply is exactly "ok".
bool mailAccepted(std::string_view reply);

// The query of the app-data call: "?" followed by the card barcode scrambled three times in a row.
std::string appDataQuery(std::string_view cardBarcode, const protocol::Scrambler &scrambler);

} // namespace customers::mail
