// The main window's app data and mails, and the special booking dialogs: the app-data button on
// the customer panel, the welcome mail after a new customer's first save, the points order from
// the available points label, and the gift, bakery bonus and fuel-station dialogs of the
// transaction form. Wiring only; the work is in customers/mail and transactions/dialogs.
#include "TfrmMain.h"

#include <AppData.h>
#include <CustomerForm.h>
#include <CustomerPanel.h>
#include <GiftCardPanel.h>
#include <DialogSteps.h>
#include <MailService.h>
#include <SpecialBookingRules.h>
#include <TfrmPuntenInkopen.h>
#include <TfrmTransact.h>
#include <Trace.h>
#include <WelcomeMail.h>

#include <dialogs/ShowVeiled.h>
#include <dialogs/TPDialog.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace terminal {

struct TfrmMain::MailWiring {
    customers::mail::MailService service;
    customers::mail::MailSettings settings;
    QStringList giftCardKinds;
    transactions::dialogs::FuelStation fuelStation; // the category chosen last since the start
    QPushButton *btnSendAppData = nullptr;
};

namespace {

// Runs an action when a label is clicked.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject *parent, std::function<void()> action) : QObject(parent), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease) {
            m_action();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

QString text(QWidget *root, const char *name)
{
    if (auto *edit = root->findChild<QLineEdit *>(QString::fromLatin1(name)))
        return edit->text();
    if (auto *label = root->findChild<QLabel *>(QString::fromLatin1(name)))
        return label->text();
    return {};
}

} // namespace

TfrmMain::MailWiring &TfrmMain::mailWiring(const StartupOutcome &outcome)
{
    if (!m_mail) {
        const protocol::DeploymentConfig &deployment = *outcome.deployment;
        m_mail = std::make_shared<MailWiring>(MailWiring{
            customers::mail::MailService(deployment.serviceHost, protocol::Scrambler(deployment.scrambler),
                                         outcome.client, m_settings.serviceTimeouts.bookingMs),
            customers::mail::mailSettingsFrom(deployment.file),
            transactions::dialogs::giftCardKindsFrom(deployment.file), {}, nullptr});
    }
    return *m_mail;
}

void TfrmMain::addSpecialDialogs(transactions::TransactEnvironment &env, const StartupOutcome &outcome)
{
    MailWiring &mail = mailWiring(outcome);
    env.giftCardKinds = mail.giftCardKinds;
    env.categoryDialog = transactions::dialogs::fuelCategoryDialog(mail.fuelStation, [this] { return this; });
    env.pelicanBonus = [this](const std::function<void(int, int)> &book) {
        // The dialog stands alone over the window: the customer panel, keyboard and form step aside.
        const QString welcome = text(m_pnlCustomer, "lblWelcome");
        const QString balance = text(m_pnlCustomer, "edtBalance");
        m_pnlCustomer->hide();
        setKeyboardShown(false);
        m_transact->hide();
        transactions::dialogs::runPelicanBonus(welcome, balance, book, this);
        m_transact->show();
        m_pnlCustomer->show();
    };
}

void TfrmMain::showGiftCardChoice(const QString &kind, const QString &company, const QString &note)
{
    const std::pair<const char *, const QString *> labels[] = {
        {"lblGiftCardType", &kind}, {"lblCustComp", &company}, {"lblCardNote", &note}};
    for (const auto &[name, value] : labels)
        if (auto *label = m_pnlGiftCard->findChild<QLabel *>(QString::fromLatin1(name))) {
            label->setText(*value);
            label->setVisible(!value->isEmpty());
        }
}

void TfrmMain::buildAppData(const StartupOutcome &outcome)
{
    MailWiring &mail = mailWiring(outcome);
    if (auto *row = m_pnlCustomer->findChild<QWidget *>(QStringLiteral("pnlCustomerButtons"))) {
        mail.btnSendAppData = new QPushButton(customers::mail::appDataCaption(m_settings.LanguageId), row);
        mail.btnSendAppData->setObjectName(QStringLiteral("btnSendAppData"));
        mail.btnSendAppData->setToolTip(customers::mail::appDataHint(m_settings.LanguageId));
        mail.btnSendAppData->hide();
        if (auto *layout = qobject_cast<QHBoxLayout *>(row->layout()))
            layout->insertWidget(layout->count() - 1, mail.btnSendAppData);
        connect(mail.btnSendAppData, &QPushButton::clicked, this, &TfrmMain::SendAppData);
    }
    // The available points label of the 65-series orders points.
    m_lblAvailablePoints->installEventFilter(new ClickFilter(m_lblAvailablePoints, [this] { orderPoints(); }));
}

void TfrmMain::appDataAfterLookup(const LookupDecision &decision)
{
    if (!m_mail || !m_mail->btnSendAppData || !m_flow)
        return;
    // Offered for a card with a customer, enabled as the edit button is.
    const bool customer = decision.outcome == LookupOutcome::LoyaltyCard && !m_flow->card().HasNoCustomer;
    m_mail->btnSendAppData->setVisible(customer);
    m_mail->btnSendAppData->setEnabled(customer && decision.buttons.editEnabled);
}

void TfrmMain::SendAppData()
{
    const CardRecord &card = m_flow->card();
    const int language = m_settings.LanguageId;
    auto *email = m_pnlCustomer->findChild<QLineEdit *>(QStringLiteral("edtEmailAddress"));
    const QString address = email ? email->text() : QString();
    const auto refusal = customers::mail::appDataRefusal(
        {m_pnlCustomer->registrationBeingTyped(), card.Blacklisted, address, m_settings.ProjectCode, language});
    if (refusal) {
        framework::TPDialog::Message(refusal->message, this);
        if (refusal->focusEmail && email)
            email->setFocus();
        return;
    }
    QPushButton *button = m_mail->btnSendAppData;
    button->setEnabled(false);
    const auto barcode = m_flow->barcodes().encode(std::to_string(card.CardNumber), m_settings.ProjectCode);
    if (!barcode)
        return;
    try {
        if (customers::mail::mailAccepted(m_mail->service.sendAppData(*barcode)))
            framework::TPDialog::Information(customers::mail::appDataSentText(address, language), 0, this);
    } catch (const protocol::ServiceError &error) {
        // The button stays off until the next card display.
        protocol::Trace(std::string("SendAppData failed: ") + error.what());
        return;
    }
    button->setEnabled(true);
}

bool TfrmMain::sendWelcomeMailIfDue(const customers::CustomerForm &form)
{
    if (!m_mail || !customers::mail::welcomeMailDue(m_settings.ProjectCode, m_settings.LEVELTYPE, true))
        return true;
    const customers::mail::MailRequest mail = customers::mail::welcomeMail(
        m_mail->settings, m_mail->service.scrambler(), m_settings.ProjectCode,
        {form.firstName, form.firstLetters, form.nameAdd, form.sirName, form.email, m_flow->card().CardNumber});
    if (m_mail->service.SendTemplateMail(mail)) {
        framework::TPDialog::Information(customers::mail::welcomeMailSentText(mail.toEmail), 0, this);
        return true;
    }
    framework::TPDialog::Message(customers::mail::welcomeMailFailedText(mail.toEmail), this);
    return false;
}

void TfrmMain::orderPoints()
{
    if (!m_mail || !m_lblAvailablePoints->isVisible())
        return;
    transactions::dialogs::TfrmPuntenInkopen dialog(m_settings.LanguageId, [this](int points) {
        // The order's outcome is not checked: the dialog reports it sent either way.
        m_mail->service.SendTemplateMail(customers::mail::pointsOrderMail(
            m_mail->settings, {points, m_settings.OrganizationName, m_settings.ProjectCode, m_settings.OrganizationId,
                               m_env.clock->localNow().toString(QStringLiteral("dd-MM-yyyy hh:mm"))}));
    });
    framework::ShowVeiled(&dialog, this);
}

} // namespace terminal
