// The main window's app data and mails, and the special booking dialogs: the app-data button on
// the customer panel, the welcome mail after a new customer's first save, the points order from
// the available points label, and the gift, bakery bonus and fuel-station dialogs of the
// transaction form. Wiring only; the work is in customers/mail (MailController) and
// transactions/dialogs.
#include "TfrmMain.h"

#include <CustomerPanel.h>
#include <DialogSteps.h>
#include <GiftCardPanel.h>
#include <MailController.h>
#include <SpecialBookingRules.h>
#include <TfrmTransact.h>

#include <QLabel>
#include <QLineEdit>

namespace terminal {

// The window's side of the mails.
class MainWindowMail final : public customers::mail::MailHost {
public:
    MainWindowMail(TfrmMain &window, const StartupOutcome &outcome)
        : m_w(window), controller(*this, *outcome.deployment, outcome.client)
    {
    }

    const TerminalSettings &settings() const override { return m_w.m_settings; }
    CustomerPanel *customerPanel() override { return m_w.m_pnlCustomer; }
    const CardRecord *card() const override { return m_w.m_flow ? &m_w.m_flow->card() : nullptr; }
    const BarcodeHelper *barcodes() const override { return m_w.m_flow ? &m_w.m_flow->barcodes() : nullptr; }
    QWidget *window() override { return &m_w; }
    QDateTime localNow() const override { return m_w.m_env.clock->localNow(); }

private:
    TfrmMain &m_w;

public:
    customers::mail::MailController controller;
};

namespace {

QString text(QWidget *root, const char *name)
{
    if (auto *edit = root->findChild<QLineEdit *>(QString::fromLatin1(name)))
        return edit->text();
    if (auto *label = root->findChild<QLabel *>(QString::fromLatin1(name)))
        return label->text();
    return {};
}

} // namespace

void TfrmMain::addSpecialDialogs(transactions::TransactEnvironment &env, const StartupOutcome &outcome)
{
    env.giftCardKinds = transactions::dialogs::giftCardKindsFrom(outcome.deployment->file);
    // The category chosen last since the start stays with the step.
    auto station = std::make_shared<transactions::dialogs::FuelStation>();
    env.categoryDialog = [station, dialog = transactions::dialogs::fuelCategoryDialog(*station, [this] { return this; })](
                             int value) { return dialog(value); };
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
    if (m_mail)
        return;
    m_mail = std::make_shared<MainWindowMail>(*this, outcome);
    m_mail->controller.build(m_lblAvailablePoints);
}

void TfrmMain::appDataAfterLookup(const LookupDecision &decision)
{
    if (m_mail)
        m_mail->controller.afterLookup(decision);
}

bool TfrmMain::sendWelcomeMailIfDue(const customers::CustomerForm &form)
{
    return !m_mail || m_mail->controller.sendWelcomeMailIfDue(form);
}

} // namespace terminal
