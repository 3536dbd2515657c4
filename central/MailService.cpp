// The mail service: template mails and app data, kept in the outbox and delivered by the relay
// when the service has one.
#include "Handlers.h"

#include "HandlerSupport.h"
#include "MailRequests.h"

#include <BarcodeHelper.h>
#include <Stamps.h>

namespace central {
namespace {

constexpr std::string_view kAccepted = "ok\r\n";
// Refusals: the terminal takes anything but "ok" as not sent.
constexpr int kMailRefused = 1;
constexpr int kHeaderRefused = 2;
constexpr int kNoSuchCard = 3;
constexpr int kNoAddress = 4;
constexpr int kMailFailure = 1000;

std::string appDataHtml(const CardView &view)
{
    const std::string card = protocol::zeroFill(view.card.cardNumber, 6);
    return "<html><body style=\"font-family: Arial; font-size: 12px\">"
           "<p>Download the Stampwise app:</p>"
           "<p><a href=\"https://apps.example.org/stampwise/iphone\">iPhone</a><br />"
           "<a href=\"https://apps.example.org/stampwise/android\">Android</a></p>"
           "<p>Log in with card number "
        + card + " and this e-mail address.</p></body></html>";
}

} // namespace

Reply CentralService::sendEmail(const HttpRequest &request) const
{
    const ReadMail read = readTemplateMail(request.headers, protocol::trimmed(request.body), m_scrambler);
    if (read.fault == MailFault::HeaderInjection)
        return errorCode(kHeaderRefused);
    if (read.fault != MailFault::None)
        return errorCode(kMailRefused);
    return guarded("ERROR=" + std::to_string(kMailFailure), [&] {
        const protocol::Timestamp now = m_config.clock();
        m_pool.write([&](Store &writer) { writer.queueMail(read.mail, now); });
        if (m_config.mailQueued)
            m_config.mailQueued();
        return Reply{200, std::string(kAccepted)};
    });
}

Reply CentralService::sendAppData(std::string_view target) const
{
    const auto barcode = readAppDataBarcode(queryOf(target), m_scrambler);
    if (!barcode)
        return errorCode(kMailRefused);
    const auto decoded = terminal::BarcodeHelper(m_config.cardKey, {}).decode(*barcode);
    const long long number = decoded ? protocol::toIntDefault(decoded->cardNumber, 0) : 0;
    if (number <= 0)
        return errorCode(kNoSuchCard);
    return guarded("ERROR=" + std::to_string(kMailFailure), [&] {
        const protocol::Timestamp now = m_config.clock();
        const auto view = m_pool.acquire()->cardByNumber(number, now.year);
        if (!view || view->card.projectCode != decoded->projectCode || view->card.blacklisted)
            return errorCode(kNoSuchCard);
        if (!view->customer || !isPlainAddress(view->customer->email))
            return errorCode(kNoAddress);
        const CustomerRecord &customer = *view->customer;
        const std::string name = customer.firstName.empty() ? customer.firstLetters : customer.firstName;
        OutgoingMail mail{"appdata", "Stampwise", m_config.mailSender, name + " " + customer.name,
                          customer.email, "Stampwise app", appDataHtml(*view)};
        m_pool.write([&](Store &writer) { writer.queueMail(mail, now); });
        if (m_config.mailQueued)
            m_config.mailQueued();
        return Reply{200, std::string(kAccepted)};
    });
}

} // namespace central
