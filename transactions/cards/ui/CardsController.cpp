/*
 * Ties a terminal's card features to one CardsService and one barcode codec, built once from the
 * deployment. The voucher screen shares them, and so does the transfer offer once a transaction
 * form is attached. The controller also serves as the ConversionScreen that convertGiftCard
 * reports to. It forwards status and questions to the host and to the form, which it holds through
 * a QPointer.
 */
#include "CardsController.h"

#include <DeploymentConfig.h>
#include <Stamps.h>
#include <TerminalSettings.h>
#include <TfrmTransact.h>
#include <TokenForms.h>

#include <QPushButton>

#include <utility>

namespace transactions::cards {

std::string CardsHost::projectCode() const
{
    return settings().ProjectCode;
}

std::string CardsHost::terminalCode() const
{
    return settings().TerminalCode;
}

int CardsHost::language() const
{
    return settings().LanguageId;
}

// m_host is declared first, so it is set before m_service reads its timeouts from the settings;
// m_codec likewise precedes m_vouchers.
CardsController::CardsController(std::shared_ptr<CardsHost> host, const protocol::DeploymentConfig &deployment,
                                 const protocol::ClientOptions &client)
    : m_host(std::move(host)),
      m_service(std::make_shared<const CardsService>(CardsService::fromDeployment(
          deployment, client, m_host->settings().serviceTimeouts.lookupMs, m_host->settings().serviceTimeouts.bookingMs))),
      m_codec(terminal::BarcodeHelper::fromDeployment(deployment)),
      m_vouchers(std::make_shared<VoucherScreen>(m_host, m_service, m_codec))
{
}

CardsController::~CardsController()
{
    // The click connection's context is the form, which may outlive this controller; without the
    // disconnect a later click would call into a destroyed object.
    QObject::disconnect(m_convertClicked);
}

void CardsController::attachTransactionForm(TfrmTransact *form)
{
    // Only the first non-null form is attached; later calls do nothing once the transfer offer
    // exists.
    if (!form || m_transfer)
        return;
    m_form = form;
    m_transfer = std::make_unique<CardTransferOffer>(m_host, m_service, m_codec);
    // Without a button of that object name the form gets no conversion click, though transfers are
    // still offered.
    if (auto *button = form->findChild<QPushButton *>(QStringLiteral("btnConvertGiftCard")))
        m_convertClicked = QObject::connect(button, &QPushButton::clicked, form, [this] { btnConvertGiftCardClick(); });
}

void CardsController::btnConvertGiftCardClick()
{
    if (!m_form)
        return;
    // The value confirmed with Ok (none since the card was shown: 0), never digits still being typed.
    const BookingRequest request = m_form->currentRequest();
    const TransactEnvironment &env = m_form->environment();
    // The environment's transport, chip and clock objects go as plain pointers, and the controller
    // itself as the screen for status and follow-up.
    convertGiftCard(request, m_host->settings(), *this,
                    {env.transport.get(), env.chip.get(), env.clock.get(), &env.scrambler, env.chipSecurityCode});
}

void CardsController::offerCardTransfer(long long cardNumber)
{
    // A new offer while a transfer dialog is open is dropped rather than replacing that dialog.
    if (m_transfer && !m_transfer->dialogOpen())
        m_transfer->OfferCardTransfer(cardNumber);
}

bool CardsController::transferDialogOpen() const
{
    return m_transfer && m_transfer->dialogOpen();
}

bool CardsController::askYesNo(const QString &question)
{
    return m_host->askYesNo(question);
}

void CardsController::setMainStatus(const QString &text, bool red)
{
    m_host->setMainStatus(text, red);
}

void CardsController::setPanelStatus(const QString &text)
{
    m_host->setPanelStatus(text);
}

void CardsController::resetAfterConversion()
{
    if (m_form)
        m_form->resetAfterConversion();
    m_host->setMainStatus(QString(), false);
}

void CardsController::lookupAgain(long long cardNumber)
{
    m_host->showCardNumber(QString::number(cardNumber));
    // The card number is zero-filled to six digits, 42 becoming "000042", and looked up with
    // kNoCardCode.
    m_host->lookupCard(m_host->settings().ProjectCode, protocol::zeroFill(cardNumber, 6),
                       std::string(protocol::kNoCardCode));
}

} // namespace transactions::cards
