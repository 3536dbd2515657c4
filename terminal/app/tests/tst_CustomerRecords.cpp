// The customer records on the main window against the seeded reference service: registering a
// new customer with the postcode table, editing and cancelling, the master card's searches,
// linking a card, merging balances and bringing in a new customer. Each checks the screen and the
// service's database. Stations of projects the demo has no shop for (a Dutch shop, the merge and
// referral projects) are copies of the demo shop made in the service's database before start.
#include "DemoShopCopy.h"
#include "ModalDriver.h"
#include "NamedWidgets.h"
#include "SettingsTestSupport.h"
#include "ShopTerminal.h"
#include "TfrmMain.h"
#include "UiTestSupport.h"

#include <RunningCentral.h>
#include <TestSupport.h>
#include <Trace.h>

#include <BarcodeHelper.h>
#include <DeploymentConfig.h>
#include <TfrmSearchCustomer.h>
#include <TfrmSearchCustomerExt.h>
#include <dialogs/TPDialog.h>
#include <TfrmScanner.h>
#include <frame/MainWindow.h>
#include <frame/ModalResult.h>
#include <frame/TPFooterButtons.h>
#include <sounds/Sounds.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QTableWidget>
#include <QtTest>

#include <sqlite3.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using central::testing::RunningCentral;
using protocol::testing::HoldingProxy;
using framework::TPDialog;
using framework::testing::clickKey;
using framework::testing::whenShown;
using terminal::TfrmMain;
using terminal::mainloop::ManualClock;
using terminal::testing::ProgramFolderFixture;

namespace {

using terminal::testing::copyDemoShop;
using terminal::testing::Settings;
using terminal::testing::sql;

// The second cards a merge or a referral asks for, as the scan card dialog reads them.
void scanNextCards(const std::deque<QString> &cards)
{
    for (const QString &card : cards)
        devices::input::TfrmScanner::setNextScan(card);
}

// Search forms: centred across the screen, centred up and down but never above y = 35.
void verifySearchFormPlacement(const QWidget *form)
{
    const QRect screen = form->screen()->geometry();
    QCOMPARE(form->x(), screen.x() + (screen.width() - form->width()) / 2);
    QCOMPARE(form->y(), std::max(screen.y() + 35, screen.y() + (screen.height() - form->height()) / 2));
}

// Whether the keyboard button shows its navy frame inside its edge.
bool framedNavy(QWidget *button)
{
    return button->grab().toImage().pixelColor(4, button->height() / 2) == QColor(0, 0, 128);
}

} // namespace

class CustomerRecordsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newCustomerIsRegisteredWithThePostcodeTable();
    void checksStopASaveBeforeAnythingIsSent();
    void editSavesAndCancelDiscards();
    void masterCardOpensTheExtendedSearchInDutch();
    void masterCardOpensThePlainSearchInEnglish();
    void croatianNamesAreFoundAsTheyAreStored();
    void programmeImageOpensASearchThatOnlyShowsResults();
    void cardIsLinkedToACustomerWithoutCard();
    void balancesAreMergedOntoTheNewCard();
    void newCustomerBroughtInByAnotherCardKeepsItsReferrer();
    void saveWithoutAReplyIsShownAsUnknownAndNotResent();

private:
    // extra: more lines of the station's file; through the relay when one is made.
    TfrmMain &start(const std::string &project = "220100", const std::string &terminal = "SHOP00001",
                    const std::string &extra = {});
    void readCard(const QString &text);
    template <typename T = QWidget>
    T *child(const char *name) const
    {
        return framework::testing::named<T>(m_window.get(), name);
    }
    bool shown(const char *name) const { return framework::testing::shownNamed(m_window.get(), name); }
    QString text(const char *name) const { return framework::testing::textOfNamed(m_window.get(), name); }
    void type(const char *name, const QString &value)
    {
        auto *edit = child<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        // Key clicks carry Latin-1 only; other letters arrive as an input method would put them.
        if (value.toLatin1() == value.toUtf8())
            QTest::keyClicks(edit, value);
        else
            edit->insert(value);
    }
    void click(const char *name) { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    std::string db(const std::string &statement) const { return sql(*m_central, statement); }
    std::string barcode(int cardNumber, const std::string &project) const;

    std::unique_ptr<RunningCentral> m_central;
    std::unique_ptr<HoldingProxy> m_relay;
    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::shared_ptr<ManualClock> m_clock;
    std::unique_ptr<TfrmMain> m_window;
    framework::RecordingSoundOutput m_sounds;
};

void CustomerRecordsTest::init()
{
    m_central = std::make_unique<RunningCentral>(); // the tests change customers: a service each
    m_folder = std::make_unique<ProgramFolderFixture>();
    m_clock = std::make_shared<ManualClock>(QDateTime::currentDateTime());
    protocol::configureTrace({}, false);
    TPDialog::clearNextAnswers();
    TPDialog::clearRecentRequests();
    framework::sounds::setOutput(&m_sounds);
}

void CustomerRecordsTest::cleanup()
{
    terminal::testing::closeShopTerminal(m_window);
    m_relay.reset();
    m_central.reset();
    m_folder.reset();
}

TfrmMain &CustomerRecordsTest::start(const std::string &project, const std::string &terminal,
                                     const std::string &extra)
{
    m_window = terminal::testing::startStation(*m_folder, *m_central, m_relay.get(), project, terminal, m_clock, extra);
    return *m_window;
}

void CustomerRecordsTest::readCard(const QString &text)
{
    clickKey(m_window.get(), Qt::Key_Escape);
    terminal::testing::typeCard(*m_window, text);
}

std::string CustomerRecordsTest::barcode(int cardNumber, const std::string &project) const
{
    const auto config = protocol::parseDeploymentConfig(m_central->deploymentText(), "Deployment.ini");
    const auto code = terminal::BarcodeHelper::fromDeployment(std::get<protocol::DeploymentConfig>(config))
                          .encode(std::to_string(cardNumber), project);
    return code.value_or(std::string());
}

void CustomerRecordsTest::newCustomerIsRegisteredWithThePostcodeTable()
{
    copyDemoShop(*m_central, "220110", {{"LanguageId", "0"}}, "100012");
    start("220110", "SHOP20110");
    readCard(QStringLiteral("2201000012"));

    // A card without customer opens the panel for typing; Save waits for the first change.
    QVERIFY(shown("pnlCustomer"));
    QVERIFY(shown("btnSave"));
    QVERIFY(!child<QPushButton>("btnSave")->isEnabled());
    QVERIFY(shown("btnPC"));
    type("edtSirName", QStringLiteral("bakker"));
    QVERIFY(child<QPushButton>("btnSave")->isEnabled());
    // The field being typed in and its row's label stand out.
    QCOMPARE(child<QLineEdit>("edtSirName")->palette().color(QPalette::Base), QColor(0xFE, 0xFF, 0xE1));
    QCOMPARE(child<QLabel>("lblSirName")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    type("edtFirstName", QStringLiteral("Eva"));
    QCOMPARE(child<QLineEdit>("edtSirName")->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(child<QLabel>("lblSirName")->palette().color(QPalette::WindowText) != QColor(0, 0, 128));

    // The postcode button asks for both; with both it fills street, city and province.
    click("btnPC");
    QCOMPARE(text("lblWarning"), QStringLiteral("Voer eerst huisnummer en postcode in"));
    type("edtPostcode", QStringLiteral("1234 ab"));
    type("edtStreetNbr", QStringLiteral("12"));
    click("btnPC");
    QCOMPARE(text("edtStreet"), QStringLiteral("Kerkstraat"));
    QCOMPARE(text("edtCity"), QStringLiteral("Amsterdam"));
    QCOMPARE(child<QComboBox>("cmbProvince")->currentText(), QStringLiteral("Noord-Holland"));
    QCOMPARE(m_window->focusWidget(), child<QWidget>("edtPhone"));
    type("edtPhone", QStringLiteral("020 123 45 67"));

    click("btnSave");
    // Stored, and the card shows its new holder in view mode.
    const std::string customer = db("SELECT customer_id FROM cards WHERE card_number = 100012");
    QVERIFY(customer != "0" && !customer.empty());
    QCOMPARE(db("SELECT name || '|' || first_name || '|' || street || '|' || street_nbr || '|' || postcode || '|' || city "
                "|| '|' || province || '|' || phone FROM customers WHERE id = " + customer),
             std::string("Bakker|Eva|Kerkstraat|12|1234 AB|Amsterdam|Noord-Holland|020 123 45 67"));
    QCOMPARE(text("edtSirName"), QStringLiteral("Bakker"));
    QVERIFY(!shown("btnSave"));
    QVERIFY(shown("btnEdit"));
    QVERIFY(child<QLineEdit>("edtSirName")->isReadOnly());
}

void CustomerRecordsTest::checksStopASaveBeforeAnythingIsSent()
{
    start();
    readCard(QStringLiteral("2201000012"));
    type("edtFirstName", QStringLiteral("Eva"));
    click("btnSave");
    QCOMPARE(text("lblWarning"), QStringLiteral("Required field"));
    QCOMPARE(m_window->focusWidget(), child<QWidget>("edtSirName"));

    // A separator of the service's replies and a letter the wire cannot carry are refused.
    type("edtSirName", QStringLiteral("Zonneveld|Smit"));
    click("btnSave");
    QCOMPARE(text("lblWarning"), QStringLiteral("Character not allowed: |"));
    type("edtSirName", QStringLiteral("Zonneveld"));
    type("edtCity", QStringLiteral("Łódź"));
    click("btnSave");
    QCOMPARE(text("lblWarning"), QStringLiteral("Character not allowed: Ł"));
    type("edtEmailAddress", QStringLiteral("eva@a.nl"));
    type("edtCity", QStringLiteral("Lodz"));
    click("btnSave");
    QCOMPARE(text("lblWarning"), QStringLiteral("Invalid format email address"));
    // Still typing: nothing reached the service.
    QVERIFY(shown("btnSave"));
    QCOMPARE(db("SELECT customer_id FROM cards WHERE card_number = 100012"), std::string("0"));
    QCOMPARE(db("SELECT COUNT(*) FROM customers WHERE name = 'Zonneveld'"), std::string("0"));

    // A birth date on or before 18 February 1900 is cleared when the field is left.
    type("edtDateBirth", QStringLiteral("1-1-1900"));
    child<QLineEdit>("edtPhone")->setFocus();
    QCOMPARE(text("edtDateBirth"), QString());
    type("edtDateBirth", QStringLiteral("19-2-1900"));
    child<QLineEdit>("edtPhone")->setFocus();
    QCOMPARE(text("edtDateBirth"), QStringLiteral("19-2-1900"));
}

void CustomerRecordsTest::editSavesAndCancelDiscards()
{
    start();
    readCard(QStringLiteral("2201000001")); // Jan de Vries
    const QString city = text("edtCity");
    QVERIFY(shown("btnEdit"));
    auto *keyboard = child<QToolButton>("btnKeyboard");
    keyboard->setEnabled(false);
    QVERIFY(!framedNavy(keyboard));
    click("btnEdit");
    QVERIFY(shown("btnSave") && shown("btnCancelData"));
    QVERIFY(!child<QLineEdit>("edtCity")->isReadOnly());
    // In edit mode the keyboard button is on, framed navy.
    QVERIFY(keyboard->isEnabled());
    QVERIFY(framedNavy(keyboard));
    type("edtCity", QStringLiteral("Zwolle"));
    click("btnCancelData");
    QCOMPARE(text("edtCity"), city);
    QVERIFY(child<QLineEdit>("edtCity")->isReadOnly());
    QVERIFY(!framedNavy(keyboard));
    QCOMPARE(db("SELECT city FROM customers WHERE id = 1"), city.toStdString());

    click("btnEdit");
    type("edtCity", QStringLiteral("Zwolle"));
    click("btnSave");
    QCOMPARE(db("SELECT city FROM customers WHERE id = 1"), std::string("Zwolle"));
    QCOMPARE(db("SELECT customer_id FROM cards WHERE card_number = 100001"), std::string("1")); // the same holder
    QCOMPARE(text("edtCity"), QStringLiteral("Zwolle"));
    QVERIFY(shown("btnEdit"));
}

void CustomerRecordsTest::masterCardOpensTheExtendedSearchInDutch()
{
    copyDemoShop(*m_central, "220110", {{"LanguageId", "0"}}, "100001,100005");
    start("220110", "SHOP20110");
    QStringList refusals;
    QString foundText;
    int rows = -1;
    bool keyboardShown = false;
    whenShown<customers::TfrmSearchCustomerExt>([&](customers::TfrmSearchCustomerExt *form) {
        verifySearchFormPlacement(form);
        // The on-screen keyboard starts as the station left it and the form's button toggles it.
        QVERIFY(!form->findChild<QWidget *>(QStringLiteral("pnlKeyboard"))->isVisible());
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("btnKeyBoard")), Qt::LeftButton);
        keyboardShown = form->findChild<QWidget *>(QStringLiteral("pnlKeyboard"))->isVisible();
        auto *gender = form->findChild<QComboBox *>(QStringLiteral("cmbGender"));
        gender->setCurrentIndex(1);
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
        refusals << form->findChild<QLabel *>(QStringLiteral("lblInfo"))->text();
        QTest::keyClicks(form->findChild<QLineEdit *>(QStringLiteral("edtSirName")), QStringLiteral("vries"));
        QTest::keyClick(form->findChild<QLineEdit *>(QStringLiteral("edtSirName")), Qt::Key_Return);
        rows = form->findChild<QTableWidget *>(QStringLiteral("grdResult"))->rowCount();
        foundText = form->findChild<QLabel *>(QStringLiteral("lblInfo"))->text();
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("btnLink")), Qt::LeftButton);
    });
    readCard(QStringLiteral("2201000005")); // the master card

    QVERIFY(keyboardShown);
    QVERIFY(m_window->keyboardChosen()); // the choice goes back to the station
    QCOMPARE(refusals, QStringList{QStringLiteral("Tracht uw zoekcriteria nader te specificeren")});
    QCOMPARE(rows, 1); // Jan de Vries; Daan de Vries has no card
    QCOMPARE(foundText, QStringLiteral("1 record gevonden"));
    QCOMPARE(m_window->cardLookup()->card().CardNumber, 100001);
    QVERIFY(m_window->cardLookup()->workingForMasterCard());
    QVERIFY(shown("pnlCustomer"));

    // The next search opens with the keyboard, taller than centring leaves room for: its top
    // stays at y = 35.
    int top = -1;
    int room = 0;
    whenShown<customers::TfrmSearchCustomerExt>([&](customers::TfrmSearchCustomerExt *form) {
        top = form->y();
        room = form->screen()->geometry().height() - form->height();
        verifySearchFormPlacement(form);
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    readCard(QStringLiteral("2201000005"));
    QVERIFY(room / 2 < 35);
    QCOMPARE(top, 35);
}

void CustomerRecordsTest::masterCardOpensThePlainSearchInEnglish()
{
    start();
    whenShown<customers::TfrmSearchCustomer>([](customers::TfrmSearchCustomer *form) {
        verifySearchFormPlacement(form);
        QCOMPARE(form->findChild<QPushButton *>(QStringLiteral("btnCancel"))->text(), QStringLiteral("Cancel"));
        QTest::keyClicks(form->findChild<QLineEdit *>(QStringLiteral("edtSirName")), QStringLiteral("Smit"));
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    readCard(QStringLiteral("2201000005"));
    QCOMPARE(QString::number(m_window->cardLookup()->card().CardNumber).toStdString(),
             db("SELECT card_number FROM cards WHERE customer_id = 4"));
    QCOMPARE(text("edtSirName"), QStringLiteral("Smit"));

    // Cancelled: no card.
    whenShown<customers::TfrmSearchCustomer>([](customers::TfrmSearchCustomer *form) {
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    readCard(QStringLiteral("2201000005"));
    QCOMPARE(m_window->cardLookup()->card().CardType, 0);
    QVERIFY(!shown("pnlCustomer"));

    // This project opens no search from the programme image.
    QTest::mouseClick(child("imgLinden"), Qt::LeftButton);
    QVERIFY(!m_window->findChild<customers::TfrmSearchCustomerExt *>());
}

void CustomerRecordsTest::croatianNamesAreFoundAsTheyAreStored()
{
    copyDemoShop(*m_central, "220130", {{"LanguageId", "2"}}, "100005,100012");
    start("220130", "SHOP20130");
    readCard(QStringLiteral("2201000012"));
    type("edtSirName", QStringLiteral("\u0160imi\u0107")); // Šimić
    click("btnSave");
    QVERIFY(!m_window->cardLookup()->card().HasNoCustomer);

    bool found = false;
    whenShown<customers::TfrmSearchCustomer>([&found](customers::TfrmSearchCustomer *form) {
        form->findChild<QLineEdit *>(QStringLiteral("edtSirName"))->setText(QStringLiteral("\u0160imi\u0107"));
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
        found = !form->isVisible();
        if (!found)
            QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("btnCancel")), Qt::LeftButton);
    });
    readCard(QStringLiteral("2201000005")); // the master card
    QVERIFY(found);
    QCOMPARE(m_window->cardLookup()->card().CardNumber, 100012);
    QCOMPARE(text("edtSirName"), QStringLiteral("\u0160imi\u0107"));
}

void CustomerRecordsTest::programmeImageOpensASearchThatOnlyShowsResults()
{
    copyDemoShop(*m_central, "130411", {{"LanguageId", "0"}}, "100001");
    start("130411", "SHOP30411");
    QVERIFY(shown("imgLinden"));
    QTest::mouseClick(child("imgLinden"), Qt::LeftButton);

    // Not waited for: the click is over and the form stays open beside the main window.
    QPointer<customers::TfrmSearchCustomerExt> form = m_window->findChild<customers::TfrmSearchCustomerExt *>();
    QVERIFY(form && form->isVisible() && !form->isModal());
    QCOMPARE(form->caption(), QStringLiteral("Zoeken klant"));
    const auto edit = [&form](const char *name) { return framework::testing::named<QLineEdit>(form, name); };
    const auto button = [&form](const char *name) { return framework::testing::named<QPushButton>(form, name); };
    auto *grid = framework::testing::named<QTableWidget>(form, "grdResult");

    QTest::keyClicks(edit("edtSirName"), QStringLiteral("vries"));
    QTest::mouseClick(button("btnOk"), Qt::LeftButton);
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("100001"));
    // Its "Ok" chooses nothing: the form stays and the main window shows no card.
    QTest::mouseClick(button("btnLink"), Qt::LeftButton);
    QVERIFY(form && form->isVisible());
    QCOMPARE(m_window->cardLookup()->card().CardNumber, 0);
    QVERIFY(!shown("pnlCustomer"));

    // A card number the service finds at once shows as a row too.
    edit("edtSirName")->clear();
    QTest::keyClicks(edit("edtCardNbr"), QStringLiteral("100001"));
    grid->setRowCount(0);
    QTest::mouseClick(button("btnOk"), Qt::LeftButton);
    QVERIFY(form && form->isVisible());
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("100001"));
    QCOMPARE(m_window->cardLookup()->card().CardNumber, 0);

    // Cancel closes it, and it goes.
    QTest::mouseClick(button("btnCancel"), Qt::LeftButton);
    QTRY_VERIFY(form.isNull());
}

void CustomerRecordsTest::cardIsLinkedToACustomerWithoutCard()
{
    start();
    readCard(QStringLiteral("2201000013"));
    QVERIFY(shown("btnLink"));
    QString filled;
    QString confirmCaption;
    whenShown<customers::TfrmSearchCustomerExt>([&](customers::TfrmSearchCustomerExt *form) {
        QCOMPARE(form->findChild<QLineEdit *>(QStringLiteral("edtCardNbr"))->text(), QStringLiteral("100013"));
        QVERIFY(form->findChild<QLineEdit *>(QStringLiteral("edtCardNbr"))->isReadOnly());
        QTest::keyClicks(form->findChild<QLineEdit *>(QStringLiteral("edtSirName")), QStringLiteral("Mulder"));
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
        filled = form->findChild<QLineEdit *>(QStringLiteral("edtCity"))->text();
        auto *link = form->findChild<QPushButton *>(QStringLiteral("btnLink"));
        confirmCaption = link->text();
        QTest::mouseClick(link, Qt::LeftButton);
    });
    click("btnLink");

    QCOMPARE(filled, QStringLiteral("Groningen"));
    QCOMPARE(confirmCaption, QStringLiteral("Koppel pas"));
    QCOMPARE(db("SELECT customer_id FROM cards WHERE card_number = 100013"), std::string("9"));
    QCOMPARE(m_window->cardLookup()->card().CardNumber, 100013);
    QCOMPARE(text("edtSirName"), QStringLiteral("Mulder"));
    QVERIFY(!shown("btnLink"));
}

void CustomerRecordsTest::balancesAreMergedOntoTheNewCard()
{
    // The merge project's station at organisation 76, reading 14-digit barcodes.
    copyDemoShop(*m_central, "141103", {{"organizationid", "76"}, {"BARCODETYPE", "2"}}, "100010,100012,100013,100014");
    sql(*m_central, "UPDATE cards SET organization_id = 76 WHERE card_number IN (100010, 100012, 100013, 100014)");
    start("141103", "SHOP41103");
    QVERIFY(shown("btnMergeBalances"));
    const QString oldCard = QString::fromStdString(barcode(100014, "141103"));
    const QString newCard = QString::fromStdString(barcode(100012, "141103"));
    QCOMPARE(oldCard.size(), 14);

    // The same card twice is refused before anything is sent.
    scanNextCards({oldCard, oldCard});
    TPDialog::setNextAnswer(framework::mrOk);
    click("btnMergeBalances");
    QCOMPARE(TPDialog::recentRequests().last().text, QStringLiteral("Zelfde pas is twee maal gescand!"));
    QVERIFY(!m_window->cardLookup()->referralMode());
    click("btnCancel");

    TPDialog::clearRecentRequests();
    scanNextCards({oldCard, newCard});
    TPDialog::setNextAnswer(framework::mrOk); // yes, merge
    TPDialog::setNextAnswer(framework::mrOk); // the information
    click("btnMergeBalances");
    const QList<framework::DialogRequest> asked = TPDialog::recentRequests();
    QCOMPARE(asked.size(), 2);
    QVERIFY(asked[0].text.contains(QStringLiteral("Wilt u het saldo van pasnummer 100014 (")));
    QVERIFY(asked[0].text.contains(QStringLiteral("en pasnummer 100014 wordt dan geblokkeerd.")));
    QCOMPARE(asked[1].text, QStringLiteral("Saldi zijn succesvol samen gevoegd op pasnummer 100012"));
    QCOMPARE(db("SELECT balance FROM cards WHERE card_number = 100012"), std::string("350"));
    QCOMPARE(db("SELECT balance || '/' || blacklisted FROM cards WHERE card_number = 100014"), std::string("0/1"));
    // The new card shows with its balance; referral mode is off again.
    QCOMPARE(m_window->cardLookup()->card().CardNumber, 100012);
    QCOMPARE(m_window->cardLookup()->card().Balance, 350);
    QVERIFY(!m_window->cardLookup()->referralMode());
    // While a card shows the button is gone; the idle screen offers it again.
    QVERIFY(!shown("btnMergeBalances"));
    click("btnCancel");
    QVERIFY(shown("btnMergeBalances"));

    // An old card that cannot give its balance is refused before the new card is asked for and
    // before "Ja": the card just merged (blocked now) and a gift card.
    for (const int old : {100014, 100010}) {
        click("btnCancel");
        TPDialog::clearRecentRequests();
        devices::input::TfrmScanner::clearNextScans();
        scanNextCards({QString::fromStdString(barcode(old, "141103"))});
        TPDialog::setNextAnswer(framework::mrOk);
        click("btnMergeBalances");
        const QList<framework::DialogRequest> refused = TPDialog::recentRequests();
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused[0].text.contains(QStringLiteral("Samenvoegen saldi is niet mogelijk"))
                     || refused[0].text == QStringLiteral("Incorrect pastype voor deze operatie"),
                 qPrintable(refused[0].text));
        QVERIFY(!m_window->cardLookup()->referralMode());
    }

    // A merge the service refuses after "Ja" says so with its code: this old card went to another
    // card before.
    sql(*m_central, "INSERT INTO merges (old_card, new_card, moved, merged_at) VALUES (100013, 100001, 0, '2020-01-01')");
    click("btnCancel");
    TPDialog::clearRecentRequests();
    devices::input::TfrmScanner::clearNextScans();
    scanNextCards({QString::fromStdString(barcode(100013, "141103")), newCard});
    TPDialog::setNextAnswer(framework::mrOk); // yes, merge
    TPDialog::setNextAnswer(framework::mrOk); // the refusal
    click("btnMergeBalances");
    const QList<framework::DialogRequest> refused = TPDialog::recentRequests();
    QCOMPARE(refused.size(), 2);
    QCOMPARE(refused[1].text, QStringLiteral("Samenvoegen saldi is niet mogelijk: een pas is geblokkeerd, geen "
                                             "spaarpas of al samengevoegd (Error 700)."));
    QCOMPARE(db("SELECT balance FROM cards WHERE card_number = 100012"), std::string("350"));
}

void CustomerRecordsTest::newCustomerBroughtInByAnotherCardKeepsItsReferrer()
{
    // A station that may only enter new customers.
    copyDemoShop(*m_central, "021119", {{"SW_AUTHORTYPECUST", "1"}}, "100001,100002,100012");
    // At 01:00 no casino day part gives points: the visit books nothing, and the new card stays
    // open for registration.
    m_clock->setNow(QDateTime(QDate::currentDate(), QTime(1, 0)));
    start("021119", "SHOP21119");
    QVERIFY(shown("btnKlantAanbrengen"));
    scanNextCards({QStringLiteral("2201000001"), QStringLiteral("2201000012")});
    click("btnKlantAanbrengen");

    // The introducer's card was only recorded; the new card is open for registration.
    QCOMPARE(m_window->cardLookup()->card().CardNumber, 100012);
    QCOMPARE(m_window->cardLookup()->card().ReferrerCardNumber, 100001);
    QVERIFY(!m_window->cardLookup()->referralMode());
    QVERIFY(shown("btnSave"));
    QVERIFY(!shown("btnKlantAanbrengen"));
    type("edtSirName", QStringLiteral("Visser"));
    // Meanwhile another terminal gave the card a holder: the service refuses the registration,
    // and everything typed stays for another try, with its referrer.
    db("UPDATE cards SET customer_id = 2 WHERE card_number = 100012");
    click("btnSave");
    QCOMPARE(text("lblStatus"), QStringLiteral("Error 700: card blocked or already linked to a customer"));
    QCOMPARE(db("SELECT name FROM customers WHERE id = 2") == "Visser", false);
    QCOMPARE(text("edtSirName"), QStringLiteral("Visser"));
    QVERIFY(!child<QLineEdit>("edtSirName")->isReadOnly());
    QVERIFY(shown("btnSave") && child<QPushButton>("btnSave")->isEnabled());
    QCOMPARE(m_window->cardLookup()->card().ReferrerCardNumber, 100001);

    db("UPDATE cards SET customer_id = 0 WHERE card_number = 100012");
    click("btnSave");
    QCOMPARE(db("SELECT referral_id FROM cards WHERE card_number = 100012"), std::string("100001"));
    QCOMPARE(db("SELECT c.name FROM customers c JOIN cards k ON k.customer_id = c.id WHERE k.card_number = 100012"),
             std::string("Visser"));
    QCOMPARE(m_window->cardLookup()->card().ReferrerCardNumber, 0);

    // An introducer's card the service does not know records nothing, and the new card is not
    // asked for: it would be taken for the introducer.
    click("btnCancel");
    scanNextCards({QStringLiteral("2209999999"), QStringLiteral("2201000002")});
    click("btnKlantAanbrengen");
    QCOMPARE(m_window->cardLookup()->card().ReferrerCardNumber, 0);
    QCOMPARE(m_window->cardLookup()->card().CardNumber, 0);
    QVERIFY(!m_window->cardLookup()->referralMode());
}

void CustomerRecordsTest::saveWithoutAReplyIsShownAsUnknownAndNotResent()
{
    m_relay = std::make_unique<HoldingProxy>(m_central->port());
    start("220100", "SHOP00001", "[Service]\r\nBookingTimeout=1000\r\n");
    readCard(QStringLiteral("2201000012"));
    type("edtSirName", QStringLiteral("Visser"));
    // The service stores it; its reply is kept back until the terminal gives up.
    m_relay->setMode(HoldingProxy::Mode::HoldReply);
    const std::size_t before = m_relay->requestLines().size();
    click("btnSave");

    QCOMPARE(text("lblStatus"), QStringLiteral("No reply from the server: unknown whether the customer data was saved"));
    QCOMPARE(child<QLabel>("lblStatus")->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The typed data stays, ready to be sent again by hand; nothing was sent again by itself.
    QCOMPARE(text("edtSirName"), QStringLiteral("Visser"));
    QVERIFY(!child<QLineEdit>("edtSirName")->isReadOnly());
    QVERIFY(shown("btnSave") && child<QPushButton>("btnSave")->isEnabled());
    QCOMPARE(m_relay->requestLines().size(), before + 1);

    // The service stored the first one: the same registration sent again is taken as a repeat.
    m_relay->setMode(HoldingProxy::Mode::Forward);
    click("btnSave");
    QCOMPARE(db("SELECT COUNT(*) FROM customers WHERE name = 'Visser' AND project = '220100'"), std::string("1"));
    QVERIFY(shown("btnEdit"));
    QVERIFY(child<QLineEdit>("edtSirName")->isReadOnly());
}

QTEST_MAIN(CustomerRecordsTest)
#include "tst_CustomerRecords.moc"
