/*
 * Builds the pieces of the service's mail requests. The headers scramble each field name and value
 * in a fixed order and end with a checksum over the plain values run together; the body is Base64
 * of UTF-8. The app-data query scrambles the barcode three times over, and mailAccepted reads the
 * reply.
 */
#include "TemplateMail.h"

#include <Checksums.h>
#include <CodePage.h>
#include <ReplyList.h>

#include <QByteArray>

namespace customers::mail {

std::vector<std::string> templateMailHeaders(const MailRequest &mail, const protocol::Scrambler &scrambler)
{
    // Pointers into mail, which stays alive for the whole loop because it is the caller's
    // reference.
    const std::pair<std::string_view, const QString *> fields[] = {
        {"from", &mail.fromName}, {"fromEmail", &mail.fromEmail}, {"to", &mail.toName},
        {"toEmail", &mail.toEmail}, {"subject", &mail.subject}};
    std::vector<std::string> headers;
    std::string joined;
    for (const auto &[name, value] : fields) {
        const std::string plain = terminal::toWire(*value);
        // Joined with no separator, so a from of "AB" with an empty fromEmail yields the same
        // checksum input as "A" and "B".
        joined += plain;
        headers.push_back(scrambler.Scramble(name) + ": " + scrambler.Scramble(plain));
    }
    // The checksum is taken over the plain values, so the service can check what it unscrambled.
    headers.push_back(scrambler.Scramble("checksum") + ": " + protocol::BlockChecksum(joined));
    return headers;
}

std::string templateMailBody(const QString &html)
{
    // toBase64 with default options writes one padded line with no breaks.
    return html.toUtf8().toBase64().toStdString();
}

bool mailAccepted(std::string_view reply)
{
    // Exact and case-sensitive after trimming: "OK" or "ok." is a refusal.
    return protocol::trimmed(reply) == "ok";
}

std::string appDataQuery(std::string_view cardBarcode, const protocol::Scrambler &scrambler)
{
    // Each pass scrambles the output of the previous one.
    return "?" + scrambler.Scramble(scrambler.Scramble(scrambler.Scramble(cardBarcode)));
}

} // namespace customers::mail
