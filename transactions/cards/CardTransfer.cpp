/*
 * Builds the header lines for a card transfer request and turns the service's replies into texts
 * for the operator. transferHeaders scrambles each field name and its value, adds the balance only
 * when one is given, and ends with a checksum line whose name is scrambled but whose value is not.
 * Both result functions count a reply as a success only when it trims to "ok". On failure, the
 * chip transfer adds the message for a numeric code, while the partner transfer adds the reply
 * text itself. partnerTransferPoints checks typed points before any request is made.
 */
#include "CardTransfer.h"

#include <Checksums.h>
#include <CodePage.h>
#include <ReplyList.h>

#include <utility>

namespace transactions::cards {
namespace {

struct FailureRow {
    int code;
    const char16_t *message;
};

// Searched in order, with the first match winning; codes 5 and 10, and 11 and 12, share a message.
constexpr FailureRow kFailures[] = {
    {1, u"Data communicatiefout."},
    {2, u"Database kan niet geopend worden."},
    {5, u"Chipkaart is al geconverteerd of niet gevonden."},
    {10, u"Chipkaart is al geconverteerd of niet gevonden."},
    {8, u"Nieuwe barcodepas is reeds gekoppeld."},
    {9, u"Pas geblokkeerd."},
    {11, u"Nieuwe pas is niet in database geregistreerd."},
    {12, u"Nieuwe pas is niet in database geregistreerd."},
    {13, u"Fout bij doorvoeren transactie."},
};

} // namespace

std::vector<std::string> transferHeaders(const TransferRequest &r, const protocol::Scrambler &scrambler)
{
    std::vector<std::pair<std::string_view, std::string_view>> fields = {
        {"oldCard", r.oldCard},           {"newCard", r.newCard},
        {"project", r.projectCode},       {"terminal", r.terminalCode},
        {"conversionType", r.conversionType}, {"org", r.organisation},
    };
    if (r.balance)
        fields.emplace_back("balance", *r.balance);
    std::vector<std::string> headers;
    for (const auto &[name, value] : fields)
        headers.push_back(scrambler.Scramble(name) + ": " + scrambler.Scramble(value));
    // The checksum covers old card, new card, project, terminal and organisation joined without
    // separators; conversion type and balance are left out.
    const std::string checksum =
        protocol::BlockChecksum(r.oldCard + r.newCard + r.projectCode + r.terminalCode + r.organisation);
    headers.push_back(scrambler.Scramble("checksum") + ": " + checksum);
    return headers;
}

bool transferSucceeded(std::string_view reply)
{
    return protocol::trimmed(reply) == "ok";
}

QString chipTransferResult(std::string_view reply)
{
    if (transferSucceeded(reply))
        return QString::fromUtf16(transfertexts::kDone);
    QString text = QString::fromUtf16(transfertexts::kFailed) + QStringLiteral("\r\n");
    // Without an '=' there is no code to read, so only the failure line and its CR LF are
    // returned.
    const std::size_t mark = reply.find('=');
    if (mark == std::string_view::npos)
        return text;
    const std::optional<int> code = protocol::readInt(protocol::trimmed(reply.substr(mark + 1)));
    for (const FailureRow &row : kFailures)
        if (code && row.code == *code)
            return text + QString::fromUtf16(row.message);
    return text;
}

std::optional<long long> partnerTransferPoints(const QString &text)
{
    const QString trimmed = text.trimmed();
    // After trimming, only one to six ASCII digits pass, so signs and inner spaces are refused: "
    // 250 " gives 250, while "1234567" fails on length before the limit is checked.
    if (trimmed.isEmpty() || trimmed.size() > 6)
        return std::nullopt;
    for (const QChar c : trimmed)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const long long points = trimmed.toLongLong();
    return points <= kMaxPartnerTransferPoints ? std::optional<long long>(points) : std::nullopt;
}

QString partnerTransferResult(std::string_view reply)
{
    if (transferSucceeded(reply))
        return QString::fromUtf16(transfertexts::kDone);
    // The trimmed reply is appended directly after the failure text, without a line break.
    return QString::fromUtf16(transfertexts::kFailed) + terminal::fromWire(protocol::trimmed(reply));
}

} // namespace transactions::cards
