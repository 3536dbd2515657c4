// The app-data button of MailController over a stand-in window: when it is offered after a
// lookup, and what a refusal and a failing service call leave behind.
#include <MailController.h>

#include <CustomerPanel.h>
#include <RunningCentral.h>
#include <Trace.h>

#include <dialogs/TPDialog.h>

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using central::testing::RunningCentral;
using customers::mail::MailController;
using framework::TPDialog;
using terminal::LookupOutcome;

namespace {

// Minimal MailHost: fixed terminal settings and card, a barcode helper from the test deployment,
// and a real CustomerPanel that the controller fills with its widgets.
class FakeWindow final : public customers::mail::MailHost {
public:
    explicit FakeWindow(const protocol::DeploymentConfig &deployment)
        : barcodeCodec(terminal::BarcodeHelper::fromDeployment(deployment))
    {
        // Language 1 makes the refusal text English, as checked in the refusal test.
        terminalSettings.ProjectCode = "220100";
        terminalSettings.LanguageId = 1;
        // Card 1 with a customer is the case in which the button is offered.
        cardOnScreen.CardNumber = 1;
        cardOnScreen.HasNoCustomer = false;
        // Shown so that isVisible on its child widgets reflects the controller's choice; under a
        // hidden parent every child would report invisible.
        panel.show();
    }

    const terminal::TerminalSettings &settings() const override { return terminalSettings; }
    terminal::CustomerPanel *customerPanel() override { return &panel; }
    const terminal::CardRecord *card() const override { return &cardOnScreen; }
    const terminal::BarcodeHelper *barcodes() const override { return &barcodeCodec; }
    QWidget *window() override { return &panel; }
    QDateTime localNow() const override { return QDateTime::currentDateTime(); }

    terminal::TerminalSettings terminalSettings;
    terminal::CardRecord cardOnScreen;
    terminal::BarcodeHelper barcodeCodec;
    terminal::CustomerPanel panel;
};

// Only the outcome and the edit-enabled flag are set; every other field keeps its default.
terminal::LookupDecision lookup(LookupOutcome outcome, bool editEnabled)
{
    terminal::LookupDecision decision;
    decision.outcome = outcome;
    decision.buttons.editEnabled = editEnabled;
    return decision;
}

} // namespace

class MailControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        protocol::configureTrace({}, false);
        // Dialog answers and recorded requests are static state shared by all tests, so both are
        // cleared before each one.
        TPDialog::clearNextAnswers();
        TPDialog::clearRecentRequests();
        // The service's address with nothing listening any more: every call fails.
        RunningCentral central;
        m_deployment = std::get<protocol::DeploymentConfig>(
            protocol::parseDeploymentConfig(central.deploymentText(), "Deployment.ini"));
        m_window = std::make_unique<FakeWindow>(m_deployment);
        // build places the controller's widgets in the window's panel, where the next lines find
        // them by object name.
        m_controller = std::make_unique<MailController>(*m_window, m_deployment, protocol::ClientOptions{});
        m_controller->build(nullptr);
        m_button = m_window->panel.findChild<QPushButton *>(QStringLiteral("btnSendAppData"));
        QVERIFY(m_button);
        m_email = m_window->panel.findChild<QLineEdit *>(QStringLiteral("edtEmailAddress"));
    }
    void cleanup()
    {
        // The controller goes before the window it was given a reference to.
        m_controller.reset();
        m_window.reset();
    }

    void offeredForALoyaltyCardWithACustomer_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("noCustomer");
        QTest::addColumn<bool>("editEnabled");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("customer") << int(LookupOutcome::LoyaltyCard) << false << true << true << true;
        // Editing disabled: the button shows but stays disabled.
        QTest::newRow("anonymous customer") << int(LookupOutcome::LoyaltyCard) << false << false << true << false;
        // No customer on the card hides the button even with editing enabled.
        QTest::newRow("card without customer") << int(LookupOutcome::LoyaltyCard) << true << true << false << false;
        // A gift card hides the button.
        QTest::newRow("gift card") << int(LookupOutcome::GiftCard) << false << true << false << false;
    }
    void offeredForALoyaltyCardWithACustomer()
    {
        QFETCH(int, outcome);
        QFETCH(bool, noCustomer);
        QFETCH(bool, editEnabled);
        m_window->cardOnScreen.HasNoCustomer = noCustomer;
        m_controller->afterLookup(lookup(LookupOutcome(outcome), editEnabled));
        QTEST(m_button->isVisible(), "shown");
        QTEST(m_button->isEnabled(), "enabled");
    }

    void aRefusalFocusesTheAddressAndSendsNothing()
    {
        m_controller->afterLookup(lookup(LookupOutcome::LoyaltyCard, true));
        // An answer is queued for the refusal dialog so the click does not wait on user input.
        TPDialog::setNextAnswer(1);
        m_button->click();
        QCOMPARE(TPDialog::recentRequests().size(), 1);
        QCOMPARE(TPDialog::recentRequests().first().text, QStringLiteral("Enter an email adress"));
        QCOMPARE(m_window->panel.focusWidget(), m_email);
        // No call was made: a failing one would have left the button off.
        QVERIFY(m_button->isEnabled());
    }

    void aFailingCallLeavesTheButtonOffUntilTheNextCard()
    {
        m_controller->afterLookup(lookup(LookupOutcome::LoyaltyCard, true));
        m_email->setText(QStringLiteral("jan@example.org"));
        // With an address set, the checks pass and the click reaches the service, whose failure
        // raises no dialog.
        m_button->click();
        QVERIFY(TPDialog::recentRequests().isEmpty());
        QVERIFY(!m_button->isEnabled());
        // A fresh lookup re-enables the button after the failed call.
        m_controller->afterLookup(lookup(LookupOutcome::LoyaltyCard, true));
        QVERIFY(m_button->isEnabled());
    }

private:
    protocol::DeploymentConfig m_deployment;
    std::unique_ptr<FakeWindow> m_window;
    std::unique_ptr<MailController> m_controller;
    QPushButton *m_button = nullptr;
    QLineEdit *m_email = nullptr;
};

QTEST_MAIN(MailControllerTest)
#include "tst_MailController.moc"
