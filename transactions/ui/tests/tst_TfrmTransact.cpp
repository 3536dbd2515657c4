// The transaction panel against the running reference service: keys pressed by objectName,
// the result read from the screen and checked at the service by looking the card up again.
#include "TransactTestSupport.h"

#include <RecordedBookings.h>
#include <ServiceBookingTransport.h>
#include <TfrmTransact.h>

#include <TestSupport.h> // protocol's raw loopback peer

#include <dialogs/TPDialog.h>
#include <sounds/SoundOutput.h>
#include <sounds/Sounds.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

using central::testing::RunningCentral;
using transactions::BookingCard;
using transactions::BookingTransport;
using transactions::ServiceBookingTransport;
using transactions::TfrmTransact;
using transactions::TransactHost;
using transactions::testing::RecordingHost;
using transactions::testing::lookUpCard;

namespace {

// A transport whose service host can be changed between two commits.
class RedirectableTransport : public BookingTransport {
public:
    // The ServiceBookingTransport is held by unique_ptr so that redirect can replace it. post
    // forwards to whichever transport is current when it is called, so one panel can fail against
    // one host and then succeed against another.
    explicit RedirectableTransport(std::string host) : m_transport(std::make_unique<ServiceBookingTransport>(host)) {}
    void redirect(const std::string &host) { m_transport = std::make_unique<ServiceBookingTransport>(host); }
    std::string post(const std::string &pathAndToken) override { return m_transport->post(pathAndToken); }

private:
    std::unique_ptr<ServiceBookingTransport> m_transport;
};

// Posts to the service, or answers every post with a fixed reply; counts the posts.
class CountingTransport : public BookingTransport {
public:
    // With an empty reply every post goes to the service. A non-empty reply is returned without
    // contacting the service. posts counts both kinds, which lets a test prove that no further
    // request left the panel.
    CountingTransport(std::string host, std::string reply = {}) : m_service(std::move(host)), m_reply(std::move(reply)) {}
    std::string post(const std::string &pathAndToken) override
    {
        ++posts;
        return m_reply.empty() ? m_service.post(pathAndToken) : m_reply;
    }
    int posts = 0;

private:
    ServiceBookingTransport m_service;
    std::string m_reply;
};

// A chip card that refuses the security code.
class RefusingChip : public transactions::ChipReader {
public:
    // connect succeeds, so any refusal has to come from the reply to transmit. commands counts
    // every command sent to the card.
    bool connect() override { return true; }
    std::optional<std::string> transmit(std::string_view) override
    {
        ++commands;
        // Every command gets the same fixed status reply, whatever was sent.
        return std::string("63C2");
    }
    int commands = 0;
};

// Message dialogs answered at once; the gift dialogs are cancelled.
class CancellingDialogs : public transactions::BookingDialogs {
public:
    // Messages are recorded and return at once, so no modal dialog blocks the test.
    void message(const QString &text) override { messages.append(text); }
    bool giftCompanyDialog(transactions::GiftCardChoice &) override { return cancel(); }
    bool giftNoteDialog(transactions::GiftCardChoice &) override { return cancel(); }
    QStringList messages;
    int giftDialogs = 0;

private:
    // Both gift dialogs route through here, so giftDialogs counts how far the booking got, and the
    // false result ends it at the first gift dialog.
    bool cancel()
    {
        ++giftDialogs;
        return false;
    }
};

// One panel for one card of a demo project, talking to `serviceHost` (the central by default).
class Panel {
public:
    // The transport defaults to a new ServiceBookingTransport for the central's host. adjust runs
    // after every other field of env is set, so it can override any of them. The form is shown
    // before ResetForCard and FormShow, so the isVisible checks in the tests see the state those
    // two calls leave.
    Panel(const RunningCentral &central, const std::string &project, const std::string &terminal, long long cardNumber,
          std::shared_ptr<BookingTransport> transport = {},
          const std::function<void(transactions::TransactEnvironment &)> &adjust = {})
    {
        host.terminalSettings = transactions::testing::settingsFrom(central, project, terminal);
        // The count starts at "5" so that a single booking can be checked as "6".
        host.fields.transactionCount = QStringLiteral("5");
        transactions::TransactEnvironment env;
        env.host = &host;
        env.transport = transport ? transport : std::make_shared<ServiceBookingTransport>(central.host());
        env.scrambler = transactions::testing::centralScrambler();
        env.formatAmount = &transactions::testing::euroAmount;
        if (adjust)
            adjust(env);
        form = std::make_unique<TfrmTransact>(std::move(env));
        form->show();
        form->ResetForCard(lookUpCard(central, project, cardNumber));
        form->FormShow();
    }

    // Looks up a control by objectName. A missing name stops the whole run through qFatal, so a
    // renamed control fails with its name instead of a null dereference.
    template <typename W = QWidget>
    W *child(const char *name) const
    {
        W *w = form->findChild<W *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void click(const char *name) const { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // Digits and ',' on the on-screen keypad.
    void press(const char *keys) const
    {
        for (const char *k = keys; *k; ++k) {
            if (*k == ',')
                click("BtnComma");
            else
                click(QStringLiteral("btn%1").arg(QChar(QLatin1Char(*k))).toLatin1().constData());
        }
    }
    // Prefers a QLineEdit with that name and falls back to a QLabel, so callers need not know
    // which kind of widget shows a value.
    QString text(const char *name) const
    {
        if (auto *field = form->findChild<QLineEdit *>(QString::fromLatin1(name)))
            return field->text();
        return child<QLabel>(name)->text();
    }
    // isVisible is also true for a disabled commit button, which is why some tests check isEnabled
    // separately.
    bool commitShown() const { return child<QPushButton>("BtnCommit")->isVisible(); }

    RecordingHost host;
    std::unique_ptr<TfrmTransact> form;
};

// Looks the card up again at the service, so it reports what was actually booked rather than what
// the panel displays. Money projects report cents (3734 is € 37,34); the points project reports
// points.
long long balanceAt(const RunningCentral &central, const std::string &project, long long card)
{
    return lookUpCard(central, project, card).balance;
}

} // namespace

class TfrmTransactTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Sounds are routed into m_sounds, enabled and cleared, so waves holds only the sounds of the
    // current test. TPDialog's shared state is emptied as in the keypad tests.
    void init()
    {
        framework::sounds::setOutput(&m_sounds);
        framework::sounds::setEnabled(true);
        m_sounds.clear();
        framework::TPDialog::clearNextAnswers();
        framework::TPDialog::clearRecentRequests();
    }
    // Detaches the recorder after each test so nothing writes to it once the test is over.
    void cleanup()
    {
        framework::sounds::setEnabled(false);
        framework::sounds::setOutput(nullptr);
    }

    void addsMoneyAndShowsTheNewBalance();
    void subtractsPointsWithTheKeyboard();
    void clearReturnsFromTheConfirmedState();
    void localRefusals_data();
    void localRefusals();
    void maximumAmountAsksInADialog();
    void serviceRefusalEndsTheBooking();
    void priceBarcodeBooksAtOnce();
    void cardNumberTypedIntoTheAmountLocksThePanel();
    void notSentWhenTheServiceIsStopped();
    void outcomeUnknownWhenThePeerDropsTheConnection();
    void captionsFollowTheLanguage();
    void enterNeverBooksAgainOnADisabledCommit_data();
    void enterNeverBooksAgainOnADisabledCommit();
    void addBlockedByTheBalanceIsFreeForTheNextCard();
    void serviceTextsShowAsTheyAre();
    void entranceRegistersOneVisitADay();
    void aValueFromOutsideTakesItsDirectionOrIsRefused_data();
    void aValueFromOutsideTakesItsDirectionOrIsRefused();
    void aBookedCardTakesNoFurtherValue();
    void typedDigitsHideTheGiftCardConversion();
    void cardScannedIntoTheNoteNeverCommits();

private:
    framework::RecordingSoundOutput m_sounds;
};

// Card 200001 starts at 2500 cents. Typing 1234 fills the value from the cents upward as "12,34",
// and the booking takes the card to 3734 cents. The test checks that new balance on the form, in
// the host fields and at the service, and also checks that the count rises from 5 to 6.
void TfrmTransactTest::addsMoneyAndShowsTheNewBalance()
{
    RunningCentral central;
    Panel p(central, "220200", "SHOP00002", 200001); // € 25,00
    p.press("1234");
    QCOMPARE(p.text("edtInput"), QStringLiteral("12,34"));
    QVERIFY(p.child("BtnComma")->isVisible());
    p.click("btnOk");
    QVERIFY(p.commitShown());
    QCOMPARE(p.host.status, QStringLiteral("Commit transaction?"));
    p.press("9"); // the confirmed value cannot change under the commit button
    QCOMPARE(p.text("edtInput"), QStringLiteral("12,34"));

    p.click("BtnCommit");
    QCOMPARE(p.host.status, QStringLiteral("Transaction completed"));
    QCOMPARE(p.host.statusColour, TransactHost::StatusColour::Navy);
    QVERIFY(p.child("pnlResult")->isVisible());
    QCOMPARE(p.text("lblAction"), QStringLiteral("Added"));
    QCOMPARE(p.text("edtTransaction"), QStringLiteral("\u20ac 12,34"));
    QCOMPARE(p.text("edtBalance"), QStringLiteral("\u20ac 37,34"));
    QCOMPARE(p.host.fields.balance, QStringLiteral("\u20ac 37,34"));
    QCOMPARE(p.host.fields.transactionCount, QStringLiteral("6"));
    QCOMPARE(p.host.cardHeader, QStringLiteral("Card 200001"));
    // After a booking the host is not told that data changed, the input panel is disabled and the
    // keypad is hidden.
    QVERIFY(!p.host.dataChanged);
    QVERIFY(!p.child("pnlFTP")->isEnabled());
    QVERIFY(!p.child("pnlCalc")->isVisible());
    QCOMPARE(p.host.finishedBookings, 1);
    QCOMPARE(m_sounds.waves, QStringList{QStringLiteral("NOTIFY")});
    QCOMPARE(balanceAt(central, "220200", 200001), 3734LL);
}

// On points card 100001 the 'x' in "5x0" is dropped by the field. The first Return confirms and
// the second commits, so 1250 minus 50 gives 1200. A subtraction plays REMINDER, where an add
// plays NOTIFY.
void TfrmTransactTest::subtractsPointsWithTheKeyboard()
{
    RunningCentral central;
    Panel p(central, "220100", "SHOP00001", 100001); // 1250 points
    p.click("btnSubtract");
    QCOMPARE(p.text("lblMethod"), QStringLiteral("Subtract"));
    QVERIFY(!p.child("BtnComma")->isVisible()); // points: whole numbers
    QLineEdit *input = p.child<QLineEdit>("edtInput");
    QTest::keyClicks(input, QStringLiteral("5x0"));
    QCOMPARE(input->text(), QStringLiteral("50"));
    QTest::keyClick(input, Qt::Key_Return); // Ok
    QVERIFY(p.commitShown());
    QTest::keyClick(input, Qt::Key_Return); // commit
    QCOMPARE(p.text("edtBalance"), QStringLiteral("1200"));
    QCOMPARE(p.text("lblAction"), QStringLiteral("Subtracted"));
    QCOMPARE(m_sounds.waves, QStringList{QStringLiteral("REMINDER")});
    QCOMPARE(balanceAt(central, "220100", 100001), 1200LL);
}

void TfrmTransactTest::clearReturnsFromTheConfirmedState()
{
    RunningCentral central;
    Panel p(central, "220200", "SHOP00002", 200001);
    p.press("12,5");
    QCOMPARE(p.text("edtInput"), QStringLiteral("12,50"));
    p.click("btnOk");
    QVERIFY(p.commitShown());
    // Clear leaves the confirmed state and resets the entry, so the commit button disappears.
    p.click("btnClear");
    QVERIFY(!p.commitShown());
    QCOMPARE(p.text("edtInput"), QStringLiteral("0,00"));
    QTest::keyClicks(p.child<QLineEdit>("edtInput"), QStringLiteral("5,2"));
    QCOMPARE(p.text("edtInput"), QStringLiteral("5,20"));
    // In cents mode Backspace resets the whole value to "0,00", as the keypad dialog does.
    QTest::keyClick(p.child<QLineEdit>("edtInput"), Qt::Key_Backspace);
    QCOMPARE(p.text("edtInput"), QStringLiteral("0,00"));
}

void TfrmTransactTest::localRefusals_data()
{
    // Each row gives a card, whether to switch to subtract, the keys to press and the refusal
    // expected when Ok is pressed.
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<qlonglong>("card");
    QTest::addColumn<bool>("subtract");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("refusal");

    QTest::newRow("more than the balance") << "220200" << "SHOP00002" << 200001LL << true << "25,01"
                                           << "Insufficient balance";
    QTest::newRow("below the required balance") << "220200" << "SHOP00002" << 200005LL << true << "1"
                                                << "Required balance: \u20ac 5,00";
    QTest::newRow("nothing entered") << "220200" << "SHOP00002" << 200001LL << false << "" << "Invalid input";
    QTest::newRow("less than one reward unit") << "220100" << "SHOP00001" << 100001LL << false << "99"
                                               << "Input too small";
    QTest::newRow("company card adds") << "220100" << "SHOP00001" << 100006LL << false << "5"
                                       << "Only subtraction allowed with this card";
}

void TfrmTransactTest::localRefusals()
{
    QFETCH(QString, project);
    QFETCH(QString, terminal);
    QFETCH(qlonglong, card);
    QFETCH(bool, subtract);
    QFETCH(QString, keys);
    QFETCH(QString, refusal);

    RunningCentral central;
    Panel p(central, project.toStdString(), terminal.toStdString(), card);
    // The balance is read before any key is pressed, so the final comparison proves the refusal
    // sent nothing.
    const long long before = balanceAt(central, project.toStdString(), card);
    if (subtract)
        p.click("btnSubtract");
    p.press(keys.toLatin1().constData());
    p.click("btnOk");
    // A local refusal shows in red on both the host status and lblStatus, plays DIALOG among the
    // sounds and never reaches the commit step.
    QCOMPARE(p.host.status, refusal);
    QCOMPARE(p.host.statusColour, TransactHost::StatusColour::Red);
    QCOMPARE(p.text("lblStatus"), refusal);
    QVERIFY(!p.commitShown());
    QVERIFY(m_sounds.waves.contains(QStringLiteral("DIALOG")));
    QCOMPARE(balanceAt(central, project.toStdString(), card), before);
}

void TfrmTransactTest::maximumAmountAsksInADialog()
{
    RunningCentral central;
    Panel p(central, "220200", "SHOP00002", 200001); // at most € 500,00 per add
    p.press("500,01");
    // Queues the answer for the dialog raised by Ok. The test then expects exactly one request
    // with the maximum in its text, the typed "500,01" kept in place, no commit button and DIALOG
    // as the only sound.
    framework::TPDialog::setNextAnswer(1);
    p.click("btnOk");
    const auto requests = framework::TPDialog::recentRequests();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.back().text, QStringLiteral("The entered amount exceeds the maximum allowed amount "
                                                  "(\u20ac 500,00).\r\nThe transaction cannot be committed."));
    QVERIFY(!p.commitShown());
    QCOMPARE(p.text("edtInput"), QStringLiteral("500,01"));
    QCOMPARE(m_sounds.waves, QStringList{QStringLiteral("DIALOG")});
}

void TfrmTransactTest::serviceRefusalEndsTheBooking()
{
    RunningCentral central;
    // The refusal arrives only at commit time. It must end the booking: red status, result and
    // keypad panels hidden, the busy mark cleared, DIALOG played and the balance left at 40.
    Panel p(central, "220100", "SHOP00001", 100002); // no customer: redemption refused (327)
    p.click("btnSubtract");
    p.press("10");
    p.click("btnOk");
    p.click("BtnCommit");
    QCOMPARE(p.host.status, QStringLiteral("Redemption is only possible with registered cards"));
    QCOMPARE(p.host.statusColour, TransactHost::StatusColour::Red);
    QCOMPARE(p.text("lblStatus"), p.host.status);
    QVERIFY(!p.child("pnlResult")->isVisible());
    QVERIFY(!p.child("pnlCalc")->isVisible());
    QVERIFY(!p.form->busy());
    QCOMPARE(m_sounds.waves, QStringList{QStringLiteral("DIALOG")});
    QCOMPARE(balanceAt(central, "220100", 100002), 40LL);
}

void TfrmTransactTest::priceBarcodeBooksAtOnce()
{
    RunningCentral central;
    Panel p(central, "220200", "SHOP00002", 200001);
    // PriceBarcode is set after the panel is built, so the barcode field appears on the next click
    // of btnAdd and the keypad panel is disabled.
    p.host.terminalSettings.PriceBarcode = QStringLiteral("13;8;5");
    p.click("btnAdd");
    QLineEdit *barcode = p.child<QLineEdit>("edtBarcode");
    QVERIFY(barcode->isVisible());
    QCOMPARE(p.text("lblNote"), QStringLiteral("Scan barcode"));
    QVERIFY(!p.child("pnlCalc")->isEnabled());
    QTest::keyClicks(barcode, QStringLiteral("2000000012345"));
    p.form->TimerTimeOutTimer(); // the gap after the scanner's last key
    // The scan books straight away with no Ok or commit, and the balance goes from 2500 to 3734
    // cents.
    QCOMPARE(p.text("edtBalance"), QStringLiteral("\u20ac 37,34"));
    QCOMPARE(balanceAt(central, "220200", 200001), 3734LL);
}

void TfrmTransactTest::cardNumberTypedIntoTheAmountLocksThePanel()
{
    RunningCentral central;
    Panel p(central, "220100", "SHOP00001", 100001); // whole numbers
    QLineEdit *input = p.child<QLineEdit>("edtInput");
    // The window is activated and focus is awaited so that keyClicks pass through the form's
    // focused key handling.
    p.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.form.get()));
    input->setFocus();
    QTRY_VERIFY(input->hasFocus());
    QTest::keyClicks(input, QStringLiteral("1000012345"));
    QCOMPARE(input->text(), QStringLiteral("1000012345"));
    QVERIFY(p.child("pnlFTP")->isEnabled());
    QTest::keyClick(input, Qt::Key_Return); // the reader's Enter is the eleventh key
    // The input panel locks, the input is emptied and the status asks for the card to be removed,
    // all without confirming a value.
    QVERIFY(!p.child("pnlFTP")->isEnabled());
    QCOMPARE(input->text(), QString());
    QCOMPARE(p.host.status, QStringLiteral("Input is too big. Remove card"));
    QVERIFY(!p.commitShown());

    p.form->ResetForCard(lookUpCard(central, "220100", 100001)); // the next card unlocks it
    QVERIFY(p.child("pnlFTP")->isEnabled());
}

void TfrmTransactTest::notSentWhenTheServiceIsStopped()
{
    RunningCentral central;
    RunningCentral stopped;
    // The second central is stopped, so its host has nothing listening.
    stopped.stop();
    auto transport = std::make_shared<RedirectableTransport>(stopped.host());
    Panel p(central, "220200", "SHOP00002", 200001, transport);
    p.press("1234");
    p.click("btnOk");
    p.click("BtnCommit");

    const QString notMade = QStringLiteral("No connection: the transaction was not made.");
    QCOMPARE(p.host.status, notMade);
    QCOMPARE(p.host.statusColour, TransactHost::StatusColour::Red);
    QCOMPARE(p.text("lblStatus"), notMade);
    QCOMPARE(m_sounds.waves, QStringList{QStringLiteral("DIALOG")});
    // The service keeps 2500, so nothing was booked. The confirmed value stays under an enabled
    // commit button and the panel is not busy.
    QCOMPARE(balanceAt(central, "220200", 200001), 2500LL);
    // Free to try again: the same value, one press.
    QVERIFY(p.commitShown());
    QVERIFY(p.child("BtnCommit")->isEnabled());
    QVERIFY(p.child("pnlFTP")->isEnabled());
    QVERIFY(!p.form->busy());

    // The same panel and value are pointed at the live central, and a single commit books the
    // 12,34.
    transport->redirect(central.host());
    p.click("BtnCommit");
    QCOMPARE(p.text("edtBalance"), QStringLiteral("\u20ac 37,34"));
    QCOMPARE(balanceAt(central, "220200", 200001), 3734LL);
}

void TfrmTransactTest::outcomeUnknownWhenThePeerDropsTheConnection()
{
    RunningCentral central;
    // The peer closes after receiving the request. The request may therefore have arrived, so the
    // panel cannot know whether it was booked.
    protocol::testing::RawPeer peer(protocol::testing::RawPeer::Behaviour::CloseAfterRequest);
    Panel p(central, "220200", "SHOP00002", 200001, std::make_shared<ServiceBookingTransport>(peer.host()));
    // LanguageId 0 selects the Dutch warning text compared below.
    p.host.terminalSettings.LanguageId = 0;
    p.press("1234");
    p.click("btnOk");
    p.click("BtnCommit");

    const QString unknown =
        QStringLiteral("Geen antwoord van de server: controleer het saldo voordat u opnieuw boekt.");
    QCOMPARE(p.host.status, unknown);
    QCOMPARE(p.host.statusColour, TransactHost::StatusColour::Red);
    QCOMPARE(p.text("lblStatus"), unknown);
    QCOMPARE(m_sounds.waves, QStringList{QStringLiteral("DIALOG")});
    QVERIFY(p.commitShown());
    QVERIFY(!p.child("BtnCommit")->isEnabled());
    QCOMPARE(p.host.cardInputRestarts, 1); // the window reads the next card at once

    // Nothing books again until the card is looked up: no commit, no Ok, no Enter.
    p.click("BtnCommit");
    p.click("btnOk");
    p.form->ConfirmAmount();
    QTest::keyClick(p.child<QLineEdit>("edtInput"), Qt::Key_Return);
    QCOMPARE(p.host.status, unknown); // no "Commit transaction?" over the warning
    QCOMPARE(p.host.statusColour, TransactHost::StatusColour::Red);
    QCOMPARE(p.text("lblStatus"), unknown);
    // One connection in total proves that none of the four attempts above sent a second request.
    QCOMPARE(peer.connections(), 1);

    p.form->ResetForCard(lookUpCard(central, "220200", 200001)); // still busy: nothing changes
    QVERIFY(!p.child("pnlFTP")->isEnabled());
    // The form unlocks for a card only after its busy mark is cleared. The next ResetForCard then
    // returns the form to an empty entry.
    p.form->clearBusyMark(); // the main window's reset before the next lookup
    p.form->ResetForCard(lookUpCard(central, "220200", 200001));
    QVERIFY(!p.commitShown());
    QVERIFY(p.child("pnlFTP")->isEnabled());
    QCOMPARE(p.text("edtInput"), QStringLiteral("0,00"));
}

void TfrmTransactTest::captionsFollowTheLanguage()
{
    RunningCentral central;
    Panel p(central, "220100", "SHOP00001", 100001);
    // ApplyCaptions reads LanguageId from the settings at the time it is called, so a change made
    // after construction shows only after a new call.
    p.host.terminalSettings.LanguageId = 0;
    p.form->ApplyCaptions();
    p.form->ResetEntry();
    QCOMPARE(p.child<QPushButton>("BtnCommit")->text(), QStringLiteral("Transactie doorvoeren?"));
    QCOMPARE(p.child<QPushButton>("btnClear")->text(), QStringLiteral("Invoer wissen"));
    QCOMPARE(p.text("lblPayBack"), QStringLiteral("Aantal"));
    QCOMPARE(p.text("lblMethod"), QStringLiteral("Bijschrijven"));
    p.click("btnSubtract");
    QCOMPARE(p.text("lblMethod"), QStringLiteral("Afschrijven"));

    // Applying a second language replaces the Dutch captions.
    p.host.terminalSettings.LanguageId = 4;
    p.form->ApplyCaptions();
    QCOMPARE(p.text("lblNote"), QStringLiteral("Anmerkung"));
    QCOMPARE(p.text("lblBalance"), QStringLiteral("Guthaben"));
}

void TfrmTransactTest::enterNeverBooksAgainOnADisabledCommit_data()
{
    // Each row stops the booking at a different stage: the chip, the service reply or the gift
    // dialog.
    QTest::addColumn<QString>("stop");
    QTest::newRow("chip card refuses the code") << "chip";
    QTest::newRow("two transactions today") << "4501";
    QTest::newRow("gift dialog cancelled") << "gift";
}

void TfrmTransactTest::enterNeverBooksAgainOnADisabledCommit()
{
    QFETCH(QString, stop);
    RunningCentral central;
    // The "4501" row answers every post with "ERROR=4501" without reaching the service. The other
    // rows post for real.
    auto transport = std::make_shared<CountingTransport>(central.host(), stop == QStringLiteral("4501") ? "ERROR=4501" : "");
    auto chip = std::make_shared<RefusingChip>();
    auto dialogs = std::make_shared<CancellingDialogs>();
    const bool gift = stop == QStringLiteral("gift");
    // The gift row uses card 200003 and the other rows use 200001. The chip reader and the dialogs
    // are injected through adjust.
    Panel p(central, "220200", "SHOP00002", gift ? 200003 : 200001, transport, [&](transactions::TransactEnvironment &env) {
        env.chip = chip;
        env.dialogs = dialogs;
    });
    p.host.terminalSettings.cardreadertype = stop == QStringLiteral("chip") ? 1 : 2; // a chip reader checks the card first
    p.host.terminalSettings.showcompanies = gift ? 1 : 0;
    p.press("1234");
    p.click("btnOk");
    p.click("BtnCommit");
    const int posts = transport->posts;
    const int chipCommands = chip->commands;
    const int giftDialogs = dialogs->giftDialogs;
    // The sum of exactly one proves that each row got one step into the booking: a chip command, a
    // post or a gift dialog.
    QCOMPARE(posts + chipCommands + giftDialogs, 1);
    QVERIFY(p.commitShown());
    QVERIFY(!p.child("BtnCommit")->isEnabled());

    // Return and Enter on the input must not repeat that step while the commit button is disabled.
    QTest::keyClick(p.child<QLineEdit>("edtInput"), Qt::Key_Return);
    QTest::keyClick(p.child<QLineEdit>("edtInput"), Qt::Key_Enter);
    QCOMPARE(transport->posts, posts);
    QCOMPARE(chip->commands, chipCommands);
    QCOMPARE(dialogs->giftDialogs, giftDialogs);
    // Neither card's balance changes: 200003 stays at 0 and 200001 stays at 2500.
    QCOMPARE(balanceAt(central, "220200", gift ? 200003 : 200001), gift ? 0LL : 2500LL);
}

void TfrmTransactTest::addBlockedByTheBalanceIsFreeForTheNextCard()
{
    RunningCentral central;
    Panel p(central, "220200", "SHOP00002", 200001); // € 25,00
    // The project code is changed after the panel is built, so its add rule applies from the next
    // click.
    p.host.terminalSettings.ProjectCode = "021220"; // adds only below € 5,00
    p.click("btnAdd");
    QCOMPARE(p.host.status, QStringLiteral("Saldo moet kleiner dan 5 euro zijn om bij te kunnen boeken"));
    QVERIFY(!p.child("btnAdd")->isEnabled());
    QVERIFY(!p.child("edtInput")->isEnabled());

    BookingCard next = lookUpCard(central, "220200", 200005); // € 3,00
    // Card 200005 is below the limit, and loading it re-enables Add and the input. Clicking Add
    // again then leaves Add enabled.
    p.form->ResetForCard(next);
    QVERIFY(p.child("btnAdd")->isEnabled());
    QVERIFY(p.child("edtInput")->isEnabled());
    p.click("btnAdd");
    QVERIFY(p.child("btnAdd")->isEnabled());
}

void TfrmTransactTest::serviceTextsShowAsTheyAre()
{
    // Names and messages from the service reach the panel's labels (status, header, result);
    // markup in them is shown as typed, never obeyed.
    RunningCentral central;
    Panel p(central, "220100", "SHOP00001", 100001);
    const QString name = QStringLiteral("<b>x</b>");
    // If a label rendered its text as rich text, the tags would drop out and the label would
    // measure narrower than the raw characters. The width check therefore shows that each label
    // displays the markup literally.
    for (QLabel *label : p.form->findChildren<QLabel *>()) {
        label->setText(name);
        QVERIFY2(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(name),
                 qPrintable(label->objectName()));
    }
}

void TfrmTransactTest::entranceRegistersOneVisitADay()
{
    RunningCentral central;
    Panel p(central, "220100", "SHOP00001", 100015); // the entrance guest
    // programtype "entrance" turns the booking into a visit registration. The last visit is set
    // three days back and the count starts at 27.
    p.host.terminalSettings.programtype = QStringLiteral("entrance");
    const QString lastVisit = QDate::currentDate().addDays(-3).toString(QStringLiteral("d-M-yyyy"));
    p.host.fields.transactionCount = QStringLiteral("27");
    p.host.fields.lastTransaction = lastVisit;
    const auto visit = [&p] {
        p.press("500");
        p.click("btnOk");
        p.click("BtnCommit");
    };

    visit();
    QCOMPARE(p.host.status, QStringLiteral("Visit is registered"));
    QCOMPARE(p.host.statusColour, TransactHost::StatusColour::Navy);
    QCOMPARE(p.host.fields.transactionCount, QStringLiteral("28"));
    // The visit raises the count by one and adds a day suffix to the last-visit date. It plays no
    // sound and leaves the balance at 180.
    QCOMPARE(p.host.fields.lastTransaction, lastVisit + QStringLiteral(" (3 dni)"));
    QVERIFY(!p.child("pnlResult")->isVisible());
    QVERIFY(!p.child("pnlCalc")->isVisible());
    QVERIFY(!p.form->busy());
    QVERIFY(m_sounds.waves.isEmpty());
    QCOMPARE(balanceAt(central, "220100", 100015), 180LL); // a visit books nothing

    // The same card again that day.
    p.form->ResetForCard(lookUpCard(central, "220100", 100015));
    p.form->FormShow();
    visit();
    QCOMPARE(p.host.status, QStringLiteral("Visitor is already registered today"));
    QCOMPARE(p.host.statusColour, TransactHost::StatusColour::Red);
    QCOMPARE(p.text("lblStatus"), p.host.status);
    QCOMPARE(p.host.fields.transactionCount, QStringLiteral("28"));
    QCOMPARE(m_sounds.waves, QStringList{QStringLiteral("DIALOG")});
}

// The till's direction is set explicitly whatever the form showed for the card; a form that
// cannot take it refuses, and nothing is confirmed.
void TfrmTransactTest::aValueFromOutsideTakesItsDirectionOrIsRefused_data()
{
    // maxPositive is written into terminalmaxpositive. Every row uses -1 except the subtract-only
    // terminal row, whose 0 makes the till's add be refused.
    QTest::addColumn<qlonglong>("card");
    QTest::addColumn<int>("maxPositive");
    QTest::addColumn<bool>("formInSubtract");
    QTest::addColumn<bool>("tillAdds");
    QTest::addColumn<bool>("taken");

    QTest::newRow("loyalty card, add") << 100001LL << -1 << false << true << true;
    QTest::newRow("loyalty card shown in subtract, till adds") << 100001LL << -1 << true << true << true;
    QTest::newRow("loyalty card, till subtracts") << 100001LL << -1 << false << false << true;
    QTest::newRow("gift card with a balance shown in subtract, till adds") << 200004LL << -1 << true << true << true;
    QTest::newRow("company card, till adds") << 100006LL << -1 << true << true << false;
    QTest::newRow("company card, till subtracts") << 100006LL << -1 << true << false << true;
    QTest::newRow("subtract-only terminal, till adds") << 100001LL << 0 << true << true << false;
}

void TfrmTransactTest::aValueFromOutsideTakesItsDirectionOrIsRefused()
{
    QFETCH(qlonglong, card);
    QFETCH(int, maxPositive);
    QFETCH(bool, formInSubtract);
    QFETCH(bool, tillAdds);
    QFETCH(bool, taken);

    RunningCentral central;
    auto transport = std::make_shared<CountingTransport>(central.host());
    // The gift shop's card 200004 (€ 50,00); the others are the demo shop's.
    const bool giftShop = card == 200004;
    // adjust writes terminalmaxpositive through env.host before the form is constructed.
    Panel p(central, giftShop ? "220200" : "220100", giftShop ? "SHOP00002" : "SHOP00001", card, transport,
            [&](transactions::TransactEnvironment &env) {
                static_cast<RecordingHost *>(env.host)->terminalSettings.terminalmaxpositive = maxPositive;
            });
    // Switches only when the form opened in add mode, so the form starts in subtract whatever the
    // card showed.
    if (formInSubtract && p.form->addMode())
        p.click("btnSubtract");
    // A refused direction skips the booking below, so posts must stay at 0.
    QCOMPARE(p.form->takeDirection(tillAdds), taken);
    if (taken) {
        QCOMPARE(p.form->addMode(), tillAdds);
        // presetEntry, ConfirmAmount and CommitBooking run without clicks. The central then has to
        // hold exactly one booking whose add flag matches the till's direction.
        p.form->presetEntry(QStringLiteral("150"));
        QVERIFY(p.form->ConfirmAmount());
        p.form->CommitBooking();
        QCOMPARE(transport->posts, 1);
        const auto booked = central::testing::recordedBookings(central);
        QVERIFY2(booked.size() == 1u, qPrintable(p.host.status));
        QCOMPARE(booked[0].add, tillAdds);
    }
    QCOMPARE(transport->posts, taken ? 1 : 0);
}

// Once the card on screen is booked (here by hand), nothing confirms or books on it again: no
// value from outside, no direction, no resend of the old value.
void TfrmTransactTest::aBookedCardTakesNoFurtherValue()
{
    RunningCentral central;
    auto transport = std::make_shared<CountingTransport>(central.host());
    Panel p(central, "220100", "SHOP00001", 100001, transport);
    p.press("400");
    // 400 on card 100001 takes 1250 to 1650 points. The form then refuses a new direction and a
    // new value, and posts stays at 1.
    QVERIFY(p.form->ConfirmAmount());
    p.form->CommitBooking();
    QCOMPARE(transport->posts, 1);
    QVERIFY(!p.form->panelEnabled());
    QVERIFY(!p.form->takeDirection(true));
    p.form->presetEntry(QStringLiteral("700"));
    QVERIFY(!p.form->ConfirmAmount());
    QCOMPARE(transport->posts, 1);
    QCOMPARE(balanceAt(central, "220100", 100001), 1650LL);
}

// The conversion sends the value confirmed with Ok; a value being typed, on the keypad or the
// keyboard, hides the button, so that no unconfirmed digits can go with it.
void TfrmTransactTest::typedDigitsHideTheGiftCardConversion()
{
    RunningCentral central;
    // offerGiftCardConversion shows the button on used gift card 200006.
    Panel p(central, "220200", "SHOP00002", 200006); // a used gift card
    QPushButton *convert = p.child<QPushButton>("btnConvertGiftCard");
    p.form->offerGiftCardConversion(true);
    QVERIFY(convert->isVisible());
    QTest::keyClicks(p.child<QLineEdit>("edtInput"), QStringLiteral("5"));
    QVERIFY(!convert->isVisible());
    // The digit typed on the keyboard was never confirmed, so the request still carries 0.
    QCOMPARE(p.form->currentRequest().enteredValue, 0LL);
    p.form->offerGiftCardConversion(true);
    p.press("7");
    QVERIFY(!convert->isVisible());
}

// A reader's card scanned while the note has the focus: its characters leave the note, its Enter
// commits nothing and the status line says so. Typed by hand, the note and its Enter book.
void TfrmTransactTest::cardScannedIntoTheNoteNeverCommits()
{
    RunningCentral central;
    // The ManualClock injected through env.clock controls how far apart keys seem to arrive.
    // typeByHand advances it 350 before each key, while the reader's keys arrive with no time
    // between them.
    auto clock = std::make_shared<terminal::mainloop::ManualClock>(QDateTime::currentDateTime());
    Panel p(central, "220200", "SHOP00002", 200001, {},
            [&](transactions::TransactEnvironment &env) { env.clock = clock; });
    p.host.terminalSettings.showtransactionnote = 1;
    p.press("1234");
    p.click("btnOk");
    auto *note = p.child<QLineEdit>("edtNote");
    QVERIFY(note->isVisible());
    p.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(p.form.get()));
    note->setFocus();
    QVERIFY(note->hasFocus());
    const auto typeByHand = [&](const char *text) {
        for (const char *c = text; *c; ++c) {
            clock->advance(350);
            QTest::keyClick(note, *c);
        }
    };
    typeByHand("Bon 12");
    clock->advance(350);
    QTest::keyClicks(note, QStringLiteral("2202000001")); // a reader: no time between the keys
    QTest::keyClick(note, Qt::Key_Return);
    // The reader's characters are taken out of the note, its Return commits nothing, the commit
    // button stays and the balance stays at 2500.
    QCOMPARE(note->text(), QStringLiteral("Bon 12"));
    QCOMPARE(p.host.status, QStringLiteral("A card was scanned into the note field: the booking was not committed."));
    QVERIFY(p.commitShown());
    QCOMPARE(balanceAt(central, "220200", 200001), 2500);

    // A key typed by hand followed by Return then commits the booking, and the balance rises to
    // 3734.
    typeByHand("3");
    clock->advance(350);
    QTest::keyClick(note, Qt::Key_Return);
    QCOMPARE(p.host.status, QStringLiteral("Transaction completed"));
    QCOMPARE(balanceAt(central, "220200", 200001), 3734);
}

QTEST_MAIN(TfrmTransactTest)
#include "tst_TfrmTransact.moc"
