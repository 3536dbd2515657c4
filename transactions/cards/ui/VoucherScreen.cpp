/*
 * Recognises scanned voucher codes and shows the matching voucher. It fetches the voucher list for
 * the project and number from the shared CardsService, finds the page belonging to the scan and
 * decodes it. One TfrmVoucher, created on first use, shows the page. When no page matches, the
 * service's scan check supplies the status text instead. The dialog's redeem callback books the
 * voucher here, and the host is told when the screen opens and, through the finished signal, when
 * it closes.
 */
#include "VoucherScreen.h"

#include <VoucherCode.h>
#include <VoucherList.h>
#include <VoucherReplies.h>
#include <VoucherTexts.h>

#include <CodePage.h>
#include <ReplyList.h>
#include <Trace.h>
#include <sounds/Sounds.h>

#include <utility>

namespace transactions::cards {

VoucherScreen::VoucherScreen(std::shared_ptr<VoucherHost> host, std::shared_ptr<const CardsService> service,
                             terminal::BarcodeHelper codec)
    : m_host(std::move(host)), m_service(std::move(service)), m_codec(std::move(codec))
{
}

VoucherScreen::~VoucherScreen()
{
    // The dialog is deleted with the screen, so its redeem callback, which captures this, cannot
    // outlive it; the QPointer yields null when the dialog is already gone.
    delete m_dialog.data();
}

bool VoucherScreen::isVoucher(const QString &code) const
{
    return IsVoucherCode(m_codec, code.trimmed().toStdString());
}

void VoucherScreen::handleVoucher(const QString &code)
{
    ShowVoucher(code.trimmed(), m_host->projectCode());
}

TfrmVoucher *VoucherScreen::ensureDialog()
{
    // Held in a QPointer, so a dialog destroyed elsewhere is created again on the next call.
    if (m_dialog)
        return m_dialog;
    const std::shared_ptr<const CardsService> service = m_service;
    // The image loader holds its own copy of the service pointer.
    auto *view = new VoucherView(service->serviceHost(), [service](const std::string &url) { return service->image(url); });
    m_dialog = new TfrmVoucher(view, [this](long long number) { return redeem(number); }, m_host->dialogParent());
    // Fires on accept and reject alike, so the host always learns that the screen closed.
    QObject::connect(m_dialog, &QDialog::finished, m_dialog, [this] { m_host->voucherScreenShown(false); });
    return m_dialog;
}

bool VoucherScreen::ShowVoucher(const QString &code, const std::string &projectCode)
{
    TfrmVoucher *dialog = ensureDialog();
    const int language = m_host->language();
    dialog->applyLanguage(language);
    const std::string scanned = code.toStdString();
    // A code that yields no number is still asked for, as -1.
    const long long number = voucherNumber(m_codec, scanned).value_or(-1);

    protocol::Trace("Voucher " + std::to_string(number) + " asked at the voucher service");
    // No reply to the list request falls through to the invalid-voucher check.
    if (const std::optional<std::string> reply = m_service->voucherList(projectCode, number)) {
        const VoucherList list = parseVoucherList(*reply);
        if (list.status != VoucherList::Status::Ok) {
            protocol::Trace("Voucher list unreadable");
            m_host->setMainStatus(vouchertexts::listUnreadable(language), true);
            framework::sounds::play(QStringLiteral("dialog"));
            return false;
        }
        // A readable list without a page for this scan also ends in the invalid-voucher check.
        if (const std::optional<std::string> encoded = matchingVoucherPage(list, m_codec, scanned)) {
            const std::optional<QString> page = decodeVoucherPage(*encoded);
            if (!page) {
                protocol::Trace("Voucher page unreadable");
                m_host->setMainStatus(vouchertexts::pageUnreadable(language), true);
                framework::sounds::play(QStringLiteral("dialog"));
                return false;
            }
            // The host is told before the dialog appears.
            m_host->voucherScreenShown(true);
            dialog->showVoucher(number, voucherPageDocument(*page));
            return true;
        }
    }
    checkInvalidVoucher(number, projectCode);
    return false;
}

void VoucherScreen::checkInvalidVoucher(long long number, const std::string &projectCode)
{
    const int language = m_host->language();
    // Without a reply only the sound plays; a reason from the service shows as a normal status,
    // otherwise a red status and a message.
    if (const std::optional<std::string> reply = m_service->voucherScan(projectCode, number)) {
        if (const std::optional<std::string> reason = voucherScanReason(*reply, m_service->scrambler())) {
            m_host->setMainStatus(terminal::fromWire(*reason), false);
        } else {
            m_host->setMainStatus(vouchertexts::invalidStatus(language), true);
            m_host->message(vouchertexts::invalidMessage(language));
        }
    }
    framework::sounds::play(QStringLiteral("dialog"));
}

std::optional<QString> VoucherScreen::redeem(long long number)
{
    const std::string project = m_host->projectCode();
    // Such a request returns no result text, so the dialog's result label stays empty.
    if (number <= 0 || project.empty())
        return std::nullopt;
    protocol::Trace("Voucher " + std::to_string(number) + " redeemed");
    const ServiceReply reply = m_service->redeem(project, number, m_host->terminalCode());
    if (reply.outcomeUnknown)
        return vouchertexts::redemptionUnknown(m_host->language());
    const std::string text = reply.body.value_or(std::string());
    // Only the first 200 characters of the trimmed reply are traced.
    protocol::Trace("Voucher redemption reply: " + protocol::trimmed(text).substr(0, 200));
    return redemptionResultText(text, m_host->language());
}

} // namespace transactions::cards
