/*
 * Offers, after a chip card lookup, to move that card's account to a new barcode card. The
 * project's deviations choose between two dialogs: the modal TfrmConvertCard, run to completion
 * with exec, and the non-modal TfrmNewKolibriCard, which deletes itself on close. Both send a
 * TransferRequest built by requestFor through the shared CardsService. The host's keyboard hook
 * stays paused while a dialog is up, and the two QPointer members let dialogOpen and the
 * destructor see null once a dialog is gone.
 */
#include "CardTransferOffer.h"

#include <Stamps.h>

#include <CodePage.h>
#include <ProjectDeviations.h>
#include <TerminalSettings.h>
#include <Trace.h>

#include <utility>

namespace transactions::cards {
namespace {

// Card code passed with the lookup of the new card after a conversion transfer.
constexpr char kNewCardCode[] = "0000000000";

} // namespace

CardTransferOffer::CardTransferOffer(std::shared_ptr<TransferHost> host, std::shared_ptr<const CardsService> service,
                                     terminal::BarcodeHelper codec)
    : m_host(std::move(host)), m_service(std::move(service)), m_codec(std::move(codec))
{
}

CardTransferOffer::~CardTransferOffer()
{
    // A QPointer yields null for a dialog already destroyed, so these deletes only act on a live
    // one.
    delete m_convert.data();
    delete m_partner.data();
}

bool CardTransferOffer::dialogOpen() const
{
    return (m_convert && m_convert->isVisible()) || (m_partner && m_partner->isVisible());
}

std::string CardTransferOffer::organisationOf(const terminal::TerminalSettings &s)
{
    // Any issingleorg other than "0" sends OrganizationName; "0" sends Organization.
    const QString name = s.issingleorg != QLatin1String("0") ? s.OrganizationName : s.Organization;
    return terminal::toWire(name);
}

TransferRequest CardTransferOffer::requestFor(long long oldCard, const std::string &newCard) const
{
    const terminal::TerminalSettings &s = m_host->settings();
    // Both card numbers zero-filled to six digits, as the barcode gives the new one.
    return {protocol::zeroFill(oldCard, 6), newCard, s.ProjectCode, s.TerminalCode, std::to_string(s.CONVERSIONTYPE),
            organisationOf(s), std::nullopt};
}

void CardTransferOffer::OfferCardTransfer(long long cardNumber)
{
    const terminal::TerminalSettings &s = m_host->settings();
    // A conversion type of zero or less, or a card not read from a chip, offers nothing.
    if (s.CONVERSIONTYPE <= 0 || !m_host->cardReadFromChip())
        return;
    // An older dialog of the same kind goes first.
    // The partner programme's transfer carries the points of its own dialog.
    const bool partner = projectDeviations(s.ProjectCode, s.OrganizationId).partnerCardTransfer;
    if (partner)
        delete m_partner.data();
    else
        delete m_convert.data();

    // Remembered so the hook is resumed only when this call paused it.
    const bool hookPaused = m_host->pauseKeyboardHook();
    protocol::Trace("Card transfer offered for card " + std::to_string(cardNumber));
    if (partner) {
        m_partner = new TfrmNewKolibriCard(
            m_codec, QString::number(cardNumber),
            [this, cardNumber](const std::string &newCard, const std::string &points) {
                TransferRequest request = requestFor(cardNumber, newCard);
                request.conversionType = std::string(kPartnerConversionType);
                request.balance = points;
                return m_service->transfer(request);
            },
            m_host->dialogParent());
        m_partner->setAttribute(Qt::WA_DeleteOnClose);
        // The partner dialog does not block, so the hook is resumed when it finishes; the dialog
        // itself is the connection's context.
        QObject::connect(m_partner, &QDialog::finished, m_partner, [this, hookPaused] {
            if (hookPaused)
                m_host->resumeKeyboardHook();
        });
        m_partner->show();
        return;
    }
    // Copied so the lookup callback keeps this offer's project code.
    const std::string project = s.ProjectCode;
    TfrmConvertCard::Actions actions{
        [this, cardNumber](const std::string &newCard) { return m_service->transfer(requestFor(cardNumber, newCard)); },
        [this, project](const std::string &newCard) { m_host->lookupCard(project, newCard, kNewCardCode); }};
    m_convert = new TfrmConvertCard(m_codec, project, std::move(actions), m_host->dialogParent());
    // exec blocks until the dialog closes; the transfer and the lookup run from its scan timer
    // meanwhile.
    m_convert->exec();
    // Deleted straight after exec, so dialogOpen reports false again before the hook is resumed.
    delete m_convert.data();
    if (hookPaused)
        m_host->resumeKeyboardHook();
}

} // namespace transactions::cards
