// Mails from the main window through the reference service to a local SMTP sink: the welcome
// mail after a new 65-series customer's first save, the app data of a card holder, and the
// points order from the available points label.
#include "DemoShopCopy.h"
#include "ModalDriver.h"
#include "NamedWidgets.h"
#include "SettingsTestSupport.h"
#include "ShopTerminal.h"
#include "TfrmMain.h"

#include <RunningCentral.h>
#include <SmtpSink.h>
#include <TestSupport.h>
#include <Trace.h>

#include <TfrmPuntenInkopen.h>
#include <dialogs/TPDialog.h>
#include <frame/TPFooterButtons.h>
#include <sounds/Sounds.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using central::testing::RunningCentral;
using central::testing::SmtpSink;
using framework::TPDialog;
using terminal::TfrmMain;
using terminal::mainloop::ManualClock;
using terminal::testing::ProgramFolderFixture;

namespace {

// Appended after the service's deployment text: the welcome mail's sender, logo and confirmation
// site, then the points order's sender and operator addresses.
constexpr char kMailSections[] = "[WelcomeMail]\nSenderAddress=welcome@dealtree.test\n"
                                 "LogoUrl=https://img.dealtree.test/logo.png\n"
                                 "ConfirmationSite=https://register.dealtree.test\n"
                                 "[PointsOrder]\nOrderAddress=orders@dealtree.test\nOperatorAddress=operator@dealtree.test\n";

// The body follows the first blank line of the message and is decoded from base64 as UTF-8.
QString decodedBody(const std::string &content)
{
    const std::size_t start = content.find("\r\n\r\n");
    return QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(content.substr(start + 4))));
}

} // namespace

class MainWindowMailTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_sink = std::make_unique<SmtpSink>();
        // The service is started with the sink's port so its mail reaches the sink; cleanup stops
        // the service before the sink.
        m_central = std::make_unique<RunningCentral>(m_sink->port());
        m_folder = std::make_unique<ProgramFolderFixture>();
        protocol::configureTrace({}, false);
        TPDialog::clearNextAnswers();
        TPDialog::clearRecentRequests();
    }
    void cleanup()
    {
        terminal::testing::closeShopTerminal(m_window);
        m_central.reset();
        m_sink.reset();
        m_folder.reset();
    }

    void welcomeMailAfterTheFirstSaveOfANewCustomer();
    void aNewCustomerWithoutAddressIsSavedAndShownWithoutMail();
    void appDataGoesToTheCardHolder();
    void availablePointsLabelOrdersPoints();

private:
    void start(const std::string &project, const std::string &terminal)
    {
        // Fresh settings and deployment file per start, each pointing at the service and a PDF
        // printer in the temporary folder.
        m_folder->writeSettings("ProjectCode=" + project + "\r\nTerminalCode=" + terminal + "\r\nsound=0\r\nprinter="
                                + (m_folder->root() + QStringLiteral("/receipt.pdf")).toStdString() + "\r\n");
        protocol::testing::writeDeploymentFile(
            terminal::ProgramFolder(m_folder->root()).deploymentFile().toStdString(),
            m_central->deploymentText() + kMailSections);
        m_window = terminal::testing::startShopTerminal(m_folder->root(),
                                                        std::make_shared<ManualClock>(QDateTime::currentDateTime()));
    }
    void readCard(const QString &code)
    {
        framework::testing::clickKey(m_window.get(), Qt::Key_Escape);
        terminal::testing::typeCard(*m_window, code);
    }
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return framework::testing::named<T>(m_window.get(), name);
    }
    // Selecting all first makes the typed value replace whatever the field held.
    void type(const char *name, const QString &value)
    {
        auto *edit = child<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, value);
    }
    // Only the text of each TPDialog request since the last clear is kept, to compare against
    // expected messages.
    QStringList dialogTexts() const
    {
        QStringList texts;
        for (const auto &request : TPDialog::recentRequests())
            texts.append(request.text);
        return texts;
    }

    std::unique_ptr<SmtpSink> m_sink;
    std::unique_ptr<RunningCentral> m_central;
    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::unique_ptr<TfrmMain> m_window;
};

void MainWindowMailTest::welcomeMailAfterTheFirstSaveOfANewCustomer()
{
    start("650106", "FUEL00001");
    // This card has no holder yet, so the form offers Save.
    readCard(QStringLiteral("6501060002"));
    QVERIFY(framework::testing::shownNamed(m_window.get(), "btnSave"));
    type("edtSirName", QStringLiteral("Maes"));
    type("edtFirstLetters", QStringLiteral("J."));
    type("edtEmailAddress", QStringLiteral("jan.maes@example.org"));
    TPDialog::setNextAnswer(1); // the information box
    QTest::mouseClick(child<QPushButton>("btnSave"), Qt::LeftButton);
    QVERIFY2(dialogTexts().contains(QStringLiteral("Email is verzonden aan jan.maes@example.org")),
             qPrintable(dialogTexts().join(QLatin1Char('|'))));

    // Waits for one message at the sink and returns those received.
    const auto received = m_sink->waitFor(1);
    QCOMPARE(received.size(), 1u);
    QCOMPARE(received[0].mailFrom, std::string("welcome@dealtree.test"));
    QCOMPARE(received[0].recipients, std::vector<std::string>{"jan.maes@example.org"});
    QVERIFY(received[0].content.find("Subject: Welkom bij Dealtree") != std::string::npos);
    // Both the quoted and the plain form of the display name are accepted.
    QVERIFY(received[0].content.find("To: \"J. Maes\"") != std::string::npos
            || received[0].content.find("To: J. Maes <jan.maes@example.org>") != std::string::npos);
    const QString body = decodedBody(received[0].content);
    QVERIFY(body.contains(QStringLiteral("https://register.dealtree.test/ConfirmRegistration/ConfirmRegistration1.dll?id=")));
    QVERIFY(body.contains(QStringLiteral("Willkommen bei Dealtree,")));
}

void MainWindowMailTest::aNewCustomerWithoutAddressIsSavedAndShownWithoutMail()
{
    start("650106", "FUEL00001");
    readCard(QStringLiteral("6501060002"));
    type("edtSirName", QStringLiteral("Maes"));
    QTest::mouseClick(child<QPushButton>("btnSave"), Qt::LeftButton);
    // No mail and no failure shown: the registration is stored and the card shows its holder.
    QCOMPARE(dialogTexts(), QStringList());
    QVERIFY(framework::testing::shownNamed(m_window.get(), "btnEdit"));
    QVERIFY(!framework::testing::shownNamed(m_window.get(), "btnSave"));
    QVERIFY(!m_window->cardLookup()->card().HasNoCustomer);
    QCOMPARE(m_sink->messages().size(), 0u);
}

void MainWindowMailTest::appDataGoesToTheCardHolder()
{
    start("220100", "SHOP00001");
    readCard(QStringLiteral("2201000001"));
    auto *button = child<QPushButton>("btnSendAppData");
    QVERIFY(button->isVisible() && button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("Send app data"));
    TPDialog::setNextAnswer(1);
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(dialogTexts().contains(QStringLiteral("Data for Stampwise app are sent to jan.devries@example.com")));
    // The button stays enabled after sending, so the holder can be sent the data again.
    QVERIFY(button->isEnabled());
    const auto received = m_sink->waitFor(1);
    QCOMPARE(received.size(), 1u);
    QCOMPARE(received[0].recipients, std::vector<std::string>{"jan.devries@example.com"});

    // A holder without an address is asked for one before anything is sent.
    readCard(QStringLiteral("2201000011"));
    // Cleared so only the second click's requests are compared.
    TPDialog::clearRecentRequests();
    TPDialog::setNextAnswer(1);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(dialogTexts(), QStringList{QStringLiteral("Enter an email adress")});
    // The second click sent nothing; the sink still holds only the first mail.
    QCOMPARE(m_sink->messages().size(), 1u);
}

void MainWindowMailTest::availablePointsLabelOrdersPoints()
{
    start("650106", "FUEL00001");
    readCard(QStringLiteral("6501060001"));
    auto *points = child<QLabel>("lblAvailablePoints");
    QVERIFY(points->isVisible());
    framework::testing::whenShown<transactions::dialogs::TfrmPuntenInkopen>([](auto *dialog) {
        auto *field = dialog->template findChild<QLineEdit *>(QStringLiteral("edtPoints"));
        field->setText(QStringLiteral("750"));
        // Both answers are queued before OK, so the confirmation and the information box raised
        // after OK take them in that order.
        TPDialog::setNextAnswer(1); // yes, order
        TPDialog::setNextAnswer(1); // the information box
        dialog->footer()->press(framework::FooterButton::Ok);
    });
    QTest::mouseClick(points, Qt::LeftButton);
    const auto received = m_sink->waitFor(1);
    QCOMPARE(received.size(), 1u);
    QCOMPARE(received[0].mailFrom, std::string("orders@dealtree.test"));
    QCOMPARE(received[0].recipients, std::vector<std::string>{"operator@dealtree.test"});
    const QString body = decodedBody(received[0].content);
    // The order body lists the points typed, the project name and code, and the organisation id.
    QVERIFY2(body.contains(QStringLiteral("<br />Aantal punten: 750<br />Project: Demo Fuel<br />Project code: 650106"
                                          "<br />Organisatie id: 5")),
             qPrintable(body));
}

QTEST_MAIN(MainWindowMailTest)
#include "tst_MainWindowMail.moc"
