/*
 * Adds an app-data button to the customer panel and a click action to the available-points label,
 * then sends three kinds of mail through one MailService built from the deployment's service host,
 * scrambler and the booking timeout in the host settings. afterLookup shows the button only for a
 * loyalty card that has a customer, and enables it only while the edit button is enabled.
 * SendAppData checks the typed address, encodes the card number as a barcode and sends it.
 * sendWelcomeMailIfDue sends a template mail after a save, and orderPoints opens a points dialog
 * whose callback sends the order mail. build has to run first, because afterLookup does nothing
 * while the button pointer is still null.
 */
#include "MailController.h"

#include "AppData.h"

#include <CustomerForm.h>
#include <CustomerValidation.h>
#include <CustomerPanel.h>
#include <TfrmPuntenInkopen.h>
#include <Trace.h>

#include <dialogs/ShowVeiled.h>
#include <dialogs/TPDialog.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace customers::mail {
namespace {

// Runs an action when a label is clicked.
class ClickFilter : public QObject {
public:
    // The label is the parent, so the filter is deleted together with the label and the action is
    // never called after that.
    ClickFilter(QObject *parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // This reacts to the release of any mouse button, not only the left one. Returning true
        // consumes the event, so the label never sees the release.
        if (event->type() == QEvent::MouseButtonRelease) {
            m_action();
            return true;
        }
        // Every other event goes to the base filter, which lets the label handle it as usual.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

// Members are built in their declared order. host.settings() therefore has to return valid
// settings during construction, because the service timeout is read from it here.
MailController::MailController(MailHost &host, const protocol::DeploymentConfig &deployment,
                               protocol::ClientOptions client)
    : m_host(host),
      m_service(deployment.serviceHost, protocol::Scrambler(deployment.scrambler), std::move(client),
                host.settings().serviceTimeouts.bookingMs),
      m_settings(mailSettingsFrom(deployment.file))
{
}

// The caption and tooltip are set once, in the language that is active when build runs.
void MailController::build(QLabel *availablePoints)
{
    const int language = m_host.settings().LanguageId;
    terminal::CustomerPanel *panel = m_host.customerPanel();
    // If there is no panel or no child named pnlCustomerButtons, no button is made and
    // m_btnSendAppData stays null.
    if (auto *row = panel ? panel->findChild<QWidget *>(QStringLiteral("pnlCustomerButtons")) : nullptr) {
        m_btnSendAppData = new QPushButton(appDataCaption(language), row);
        m_btnSendAppData->setObjectName(QStringLiteral("btnSendAppData"));
        m_btnSendAppData->setToolTip(appDataHint(language));
        // The button stays hidden until afterLookup decides to show it.
        m_btnSendAppData->hide();
        // Inserting at count()-1 places the button before the row's last item; with four items it
        // goes to index 3. If the layout is not a QHBoxLayout, the button remains a child of the
        // row but is not laid out.
        if (auto *layout = qobject_cast<QHBoxLayout *>(row->layout()))
            layout->insertWidget(layout->count() - 1, m_btnSendAppData);
        // Using the button as the context object ends the connection when the button is deleted.
        // The lambda captures this, so the controller has to outlive the button.
        QObject::connect(m_btnSendAppData, &QPushButton::clicked, m_btnSendAppData, [this] { SendAppData(); });
    }
    // The available points label of the 65-series orders points.
    m_lblAvailablePoints = availablePoints;
    // With a null label, m_lblAvailablePoints stays null and orderPoints returns at once.
    if (availablePoints)
        availablePoints->installEventFilter(new ClickFilter(availablePoints, [this] { orderPoints(); }));
}

void MailController::afterLookup(const terminal::LookupDecision &decision)
{
    const terminal::CardRecord *card = m_host.card();
    // Without a button or a card, the button keeps whatever visibility and enabled state it had
    // before.
    if (!m_btnSendAppData || !card)
        return;
    // A loyalty card with HasNoCustomer set hides the button, just as any other lookup outcome
    // does.
    const bool customer = decision.outcome == terminal::LookupOutcome::LoyaltyCard && !card->HasNoCustomer;
    m_btnSendAppData->setVisible(customer);
    // The button can only be enabled when it is also visible.
    m_btnSendAppData->setEnabled(customer && decision.buttons.editEnabled);
}

void MailController::SendAppData()
{
    const terminal::CardRecord *card = m_host.card();
    const terminal::BarcodeHelper *barcodes = m_host.barcodes();
    terminal::CustomerPanel *panel = m_host.customerPanel();
    // All three come from the host. If any of them is missing, the click does nothing.
    if (!card || !barcodes || !panel)
        return;
    const terminal::TerminalSettings &settings = m_host.settings();
    auto *email = panel->findChild<QLineEdit *>(QStringLiteral("edtEmailAddress"));
    // A panel without an edtEmailAddress field passes an empty address on to the refusal check.
    const QString address = email ? email->text() : QString();
    const auto refusal = appDataRefusal(
        {panel->registrationBeingTyped(), card->Blacklisted, address, settings.ProjectCode, settings.LanguageId});
    // On a refusal the user sees its message, and focus moves to the e-mail field only when the
    // refusal asks for it.
    if (refusal) {
        framework::TPDialog::Message(refusal->message, m_host.window());
        if (refusal->focusEmail && email)
            email->setFocus();
        return;
    }
    // The button is disabled before the service call so that a second click cannot send twice. If
    // the barcode encoding yields nothing, it also stays disabled until afterLookup runs again.
    m_btnSendAppData->setEnabled(false);
    const auto barcode = barcodes->encode(std::to_string(card->CardNumber), settings.ProjectCode);
    if (!barcode)
        return;
    try {
        // A reply that mailAccepted rejects shows nothing, but the button is still re-enabled
        // below. Only ServiceError is caught; any other exception propagates.
        if (mailAccepted(m_service.sendAppData(*barcode)))
            framework::TPDialog::Information(appDataSentText(address, settings.LanguageId), 0, m_host.window());
    } catch (const protocol::ServiceError &error) {
        // The button stays off until the next card display.
        protocol::Trace(std::string("SendAppData failed: ") + error.what());
        return;
    }
    m_btnSendAppData->setEnabled(true);
}

bool MailController::sendWelcomeMailIfDue(const customers::CustomerForm &form)
{
    const terminal::TerminalSettings &settings = m_host.settings();
    const terminal::CardRecord *card = m_host.card();
    // Returning true tells the caller that nothing went wrong. That includes having no card and
    // the mail not being due.
    if (!card || !welcomeMailDue(settings.ProjectCode, settings.LEVELTYPE, true))
        return true;
    // A customer registered without a usable address gets no mail, and is told of no failure.
    if (!isValidEmail(form.email.trimmed()))
        return true;
    // Only the validity check trims the address; the request gets form.email exactly as typed.
    const MailRequest mail =
        welcomeMail(m_settings, m_service.scrambler(), settings.ProjectCode,
                    {form.firstName, form.firstLetters, form.nameAdd, form.sirName, form.email, card->CardNumber});
    if (m_service.SendTemplateMail(mail)) {
        framework::TPDialog::Information(welcomeMailSentText(mail.toEmail), 0, m_host.window());
        return true;
    }
    // This is the only path that returns false, reached when SendTemplateMail reports failure.
    framework::TPDialog::Message(welcomeMailFailedText(mail.toEmail), m_host.window());
    return false;
}

void MailController::orderPoints()
{
    // A hidden label blocks ordering even though its click filter is still installed.
    if (!m_lblAvailablePoints || !m_lblAvailablePoints->isVisible())
        return;
    const terminal::TerminalSettings &settings = m_host.settings();
    // Settings and the current time are read inside the callback, when the order is sent, rather
    // than when the dialog opens. The time is formatted as zero-padded day-month-year, then hours
    // and minutes.
    transactions::dialogs::TfrmPuntenInkopen dialog(settings.LanguageId, [this](int points) {
        // The dialog says whether the order went out; a failed one stays open to be sent again.
        const terminal::TerminalSettings &s = m_host.settings();
        return m_service.SendTemplateMail(pointsOrderMail(
            m_settings, {points, s.OrganizationName, s.ProjectCode, s.OrganizationId,
                         m_host.localNow().toString(QStringLiteral("dd-MM-yyyy hh:mm"))}));
    });
    // The dialog is a local, so it exists only for the duration of this call.
    framework::ShowVeiled(&dialog, m_host.window());
}

} // namespace customers::mail
