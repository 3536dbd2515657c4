// The special booking dialogs on the transaction panel, booking at the running reference
// service; the booking is read back from the service's own record.
#include <DialogSteps.h>
#include <GiftDialogs.h>
#include <TfrmPelicanBonus.h>
#include <TfrmPuntenInkopen.h>

#include "TransactTestSupport.h"

#include <RecordedBookings.h>
#include <ServiceBookingTransport.h>
#include <TfrmTransact.h>

#include <dialogs/TPDialog.h>
#include <frame/TPFooterButtons.h>
#include <sounds/Sounds.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <functional>

using central::testing::RunningCentral;
using transactions::TfrmTransact;
using namespace transactions::dialogs;

namespace {

// Keeps the kind, company and note that the panel passes to showGiftCardChoice, so the tests can
// compare them with the booking.
class GiftHost : public transactions::testing::RecordingHost {
public:
    void showGiftCardChoice(const QString &kind, const QString &company, const QString &note) override
    {
        shown = {kind, company, note};
    }
    QStringList shown;
};

// Builds a TfrmTransact against the running central service. It uses the given project's and
// terminal's settings, a booking transport to that service, and three gift card kinds. It then
// shows the form, loads the card and runs FormShow, so the keypad is ready for press.
struct Panel {
    Panel(const RunningCentral &central, const std::string &project, const std::string &terminal, long long card,
          const std::function<void(terminal::TerminalSettings &, transactions::TransactEnvironment &)> &adjust = {})
    {
        host.terminalSettings = transactions::testing::settingsFrom(central, project, terminal);
        transactions::TransactEnvironment env;
        env.host = &host;
        env.transport = std::make_shared<transactions::ServiceBookingTransport>(central.host());
        env.scrambler = transactions::testing::centralScrambler();
        env.formatAmount = &transactions::testing::euroAmount;
        env.giftCardKinds = {QStringLiteral("Silver"), QStringLiteral("Gold"), QStringLiteral("Platinum")};
        // adjust has to run before the form is constructed, because the environment is moved into
        // the form and later changes would not reach it.
        if (adjust)
            adjust(host.terminalSettings, env);
        form = std::make_unique<TfrmTransact>(std::move(env));
        form->show();
        form->ResetForCard(transactions::testing::lookUpCard(central, project, card));
        form->FormShow();
    }
    template <typename W = QWidget>
    W *child(const char *name) const
    {
        auto *w = form->findChild<W *>(QString::fromLatin1(name));
        // A missing control aborts the whole test run through qFatal instead of failing a single
        // case.
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void click(const char *name) const { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }
    // Each character names a keypad button, so "2500" clicks btn2, btn5, btn0 and btn0.
    void press(const char *digits) const
    {
        for (const char *d = digits; *d; ++d)
            click(QStringLiteral("btn%1").arg(QChar(QLatin1Char(*d))).toLatin1().constData());
    }

    GiftHost host;
    std::unique_ptr<TfrmTransact> form;
};

// Runs `answer` on the modal dialog `name` once it shows, while `open` waits in it.
template <typename D>
void whenShown(const char *name, const std::function<void(D *)> &answer)
{
    // The zero-delay timer fires only when an event loop runs. Here that loop is the modal loop of
    // the dialog opened by the caller's next click, so whenShown must be armed before that click.
    // The first visible top-level D with the matching object name is answered; if there is none,
    // the run aborts.
    QTimer::singleShot(0, qApp, [name, answer] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<D *>(w); dialog && dialog->objectName() == QLatin1String(name)
                                                     && dialog->isVisible()) {
                answer(dialog);
                return;
            }
        qFatal("dialog %s not shown", name);
    });
}

// Same lookup as Panel::child, but inside the given dialog instead of the transaction form.
template <typename W = QWidget>
W *in(QWidget *dialog, const char *name)
{
    auto *w = dialog->findChild<W *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// Pressing the footer's Ok button runs the dialog's OnOk handler, so validation and the closing
// decision happen just as they do for a real click.
void pressOk(framework::TfrmBasicFooter *dialog)
{
    dialog->footer()->press(framework::FooterButton::Ok);
}

} // namespace

class SpecialDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test. Clearing the queued answers and recorded requests makes
    // recentRequests hold only this test's dialogs, and muting sounds keeps key feedback silent.
    void init()
    {
        framework::TPDialog::clearNextAnswers();
        framework::TPDialog::clearRecentRequests();
        framework::sounds::setEnabled(false);
    }

    void giftCompanyDialogRequiresKindAndCompanyThenFeedsTheBooking();
    void giftCompanyListShowsFiveRowsAndScrolls();
    void giftNoteDialogFeedsTheNote();
    void pelicanBonusBooksArticleUnderItsBonus();
    void fuelCategoryConvertsTheAmountAndNamesTheNote_data();
    void fuelCategoryConvertsTheAmountAndNamesTheNote();
    void fuelCategoryRefusesAValueWithoutPoints();
    void pointsOrderAsksThenOrders();
};

void SpecialDialogsTest::giftCompanyDialogRequiresKindAndCompanyThenFeedsTheBooking()
{
    RunningCentral central;
    Panel p(central, "220100", "SHOP00001", 100007); // a fresh gift card; the project shows companies
    p.press("2500");
    p.click("btnOk");
    // Entering 2500 and pressing Ok brings up the commit button, which opens the gift company
    // dialog.
    QVERIFY(p.child("BtnCommit")->isVisible());

    bool checked = false;
    // The checks run inside the modal loop opened by BtnCommit. checked proves that the lambda
    // actually ran before the test goes on.
    whenShown<TfrmGiftCompany>("frmGiftCompany", [&](TfrmGiftCompany *dialog) {
        pressOk(dialog); // nothing chosen: the kind is asked for first
        QCOMPARE(in<QLabel>(dialog, "lblWarning")->text(), QStringLiteral("Required field: make a selection"));
        in<QComboBox>(dialog, "cmbGiftCard")->setCurrentIndex(1);
        pressOk(dialog); // the company still missing: the same warning, no question
        QCOMPARE(in<QLabel>(dialog, "lblWarning")->text(), QStringLiteral("Required field: make a selection"));
        QVERIFY(framework::TPDialog::recentRequests().isEmpty());
        QVERIFY(dialog->isVisible());
        in<QListWidget>(dialog, "lbCustCompany")->setCurrentRow(1);
        in<QLineEdit>(dialog, "edtNote")->setText(QStringLiteral("  For Kees "));
        // The confirmation is answered with something other than 1, so the dialog stays open. The
        // answer 1 below then confirms it.
        framework::TPDialog::setNextAnswer(7); // No stays in the dialog
        pressOk(dialog);
        QVERIFY(dialog->isVisible());
        framework::TPDialog::setNextAnswer(1);
        pressOk(dialog);
        checked = true;
    });
    p.click("BtnCommit");
    QVERIFY(checked);
    // The last request is the confirmation. Its note shows "For Kees", the edit's text without the
    // surrounding spaces.
    const auto question = framework::TPDialog::recentRequests().last();
    QCOMPARE(question.text, QStringLiteral("Are you sure you want to issue the \r\nGold gift card (value: 25,00) for "
                                           "Demo Shop Station?\r\n\r\n\r\nNote: For Kees"));
    QCOMPARE(p.host.shown, (QStringList{QStringLiteral("Gold"), QStringLiteral("Demo Shop Station"),
                                        QStringLiteral("For Kees")}));

    const auto bookings = central::testing::recordedBookings(central);
    QCOMPARE(bookings.size(), 1u);
    QCOMPARE(bookings[0].cardNumber, 100007LL);
    // Combo index 1, "Gold", is booked as gift card type 1.
    QCOMPARE(bookings[0].giftCardType, 1);
    // The host is shown the company's name from list row 1, while the booking carries that
    // company's id.
    QCOMPARE(QString::fromStdString(bookings[0].company), QStringLiteral("0002")); // the company's id
    QCOMPARE(bookings[0].note, std::string("For Kees"));
    QCOMPARE(bookings[0].value, 2500LL);
}

void SpecialDialogsTest::giftCompanyListShowsFiveRowsAndScrolls()
{
    transactions::GiftCardChoice choice;
    GiftDialogContext context{1, {QStringLiteral("Silver")}, {}, QStringLiteral("10,00")};
    for (int n = 1; n <= 8; ++n)
        context.companies.push_back({std::to_string(n), QStringLiteral("Company %1").arg(n)});
    TfrmGiftCompany dialog(context, choice);
    dialog.show();
    auto *list = in<QListWidget>(&dialog, "lbCustCompany");
    // The list is sized to five rows plus 2 pixels, so eight companies need the vertical
    // scrollbar.
    QCOMPARE(list->height(), 5 * list->sizeHintForRow(0) + 2);
    QVERIFY(list->verticalScrollBar()->maximum() > 0);
}

void SpecialDialogsTest::giftNoteDialogFeedsTheNote()
{
    RunningCentral central;
    // With companies hidden and SW_GIFTCARDSPECS set, the commit opens frmGiftNote instead of the
    // company dialog.
    Panel p(central, "220200", "SHOP00002", 200003, [](terminal::TerminalSettings &s, auto &) {
        s.showcompanies = 0;
        s.SW_GIFTCARDSPECS = true;
    });
    p.press("1000");
    p.click("btnOk");
    whenShown<TfrmGiftNote>("frmGiftNote", [](TfrmGiftNote *dialog) {
        in<QLineEdit>(dialog, "edtNote")->setText(QStringLiteral("Birthday"));
        pressOk(dialog);
    });
    p.click("BtnCommit");
    // No kind or company is chosen on this path, so the host gets empty strings for them, and the
    // booking's company field holds "gift".
    QCOMPARE(p.host.shown, (QStringList{QString(), QString(), QStringLiteral("Birthday")}));
    const auto bookings = central::testing::recordedBookings(central);
    QCOMPARE(bookings.size(), 1u);
    QCOMPARE(bookings[0].note, std::string("Birthday"));
    QCOMPARE(bookings[0].company, std::string("gift"));
}

void SpecialDialogsTest::pelicanBonusBooksArticleUnderItsBonus()
{
    RunningCentral central;
    Panel p(central, "090404", "BAKE00001", 904001, [](auto &, transactions::TransactEnvironment &env) {
        // The bonus hook opens the dialog with a fixed welcome and balance text. book receives the
        // chosen article and bonus kind.
        env.pelicanBonus = [](const std::function<void(int, int)> &book) {
            runPelicanBonus(QStringLiteral("Eva Visser"), QStringLiteral("120"), book, nullptr);
        };
    });
    p.press("500");
    p.click("btnOk");
    QVERIFY(p.child("btnPelicanBonus")->isVisible());
    whenShown<TfrmPelicanBonus>("frmPelicanBonus", [](TfrmPelicanBonus *dialog) {
        // The balance text "120" is shown as "Saldo: 120 punten".
        QCOMPARE(in<QLabel>(dialog, "lblBalance")->text(), QStringLiteral("Saldo: 120 punten"));
        in<QCheckBox>(dialog, "cbArticle1")->setChecked(true);
        in<QCheckBox>(dialog, "cbArticle3")->setChecked(true);
        // "Gebak" after "Brood (klein)": only "Gebak" stays checked.
        QVERIFY(!in<QCheckBox>(dialog, "cbArticle1")->isChecked());
        QVERIFY(in<QCheckBox>(dialog, "cbArticle3")->isChecked());
        QCOMPARE(dialog->article(), 3);
        QCOMPARE(in<QLabel>(dialog, "lblArticleName")->text(), QStringLiteral("Gebak"));
        QVERIFY(in<QPushButton>(dialog, "btnCommit")->isHidden());
        QTest::mouseClick(in<QPushButton>(dialog, "btnNext"), Qt::LeftButton);
        in<QCheckBox>(dialog, "cbBonus1")->setChecked(true);
        // Back at the articles the commit button is gone, and so is Enter's commit.
        QTest::mouseClick(in<QPushButton>(dialog, "btnPrevious"), Qt::LeftButton);
        // Return on the article step leaves the dialog open, even though a bonus was chosen on
        // step 2.
        QTest::keyClick(dialog, Qt::Key_Return);
        QVERIFY(dialog->isVisible());
        QTest::mouseClick(in<QPushButton>(dialog, "btnNext"), Qt::LeftButton);
        QTest::mouseClick(in<QPushButton>(dialog, "btnCommit"), Qt::LeftButton);
    });
    p.click("btnPelicanBonus");
    const auto bookings = central::testing::recordedBookings(central);
    QCOMPARE(bookings.size(), 1u);
    QCOMPARE(bookings[0].cardNumber, 904001LL);
    QCOMPARE(bookings[0].bonusA, 0);
    // Article 3 plus one is 4, booked in bonusB because bonus 1 was chosen. This matches
    // pelicanFields(3, 1) in the unit tests.
    QCOMPARE(bookings[0].bonusB, 4); // "Gebak" (article 3) under "5 punten"
    QCOMPARE(bookings[0].value, 500LL);
    // The service credits the bonus as the chip terminal does: 120 + 500 + 5.
    QCOMPARE(transactions::testing::lookUpCard(central, "090404", 904001).balance, 625LL);
}

// The category turns 50,00 into 8 points with its note; in cents entry too the points go as points,
// past the reward-unit minimum, and the service books them as they are.
void SpecialDialogsTest::fuelCategoryConvertsTheAmountAndNamesTheNote_data()
{
    // Both rows press the same keys, 5000. Whole-number entry shows "5000", and cents entry fills
    // them in as "50,00".
    QTest::addColumn<bool>("centsEntry");
    QTest::addColumn<QString>("entry");
    QTest::newRow("whole-number entry") << false << QStringLiteral("5000");
    QTest::newRow("cents entry with the reward-unit minimum") << true << QStringLiteral("50,00");
}

void SpecialDialogsTest::fuelCategoryConvertsTheAmountAndNamesTheNote()
{
    QFETCH(bool, centsEntry);
    QFETCH(QString, entry);
    RunningCentral central;
    FuelStation station;
    Panel p(central, "650106", "FUEL00001", 650001, [&](terminal::TerminalSettings &s, transactions::TransactEnvironment &env) {
        if (centsEntry) {
            s.PointsInput = false;
            s.rewardtype = 1;
        }
        // The category dialog writes its choice into the local station, which the panel then uses
        // to convert the entered value.
        env.categoryDialog = fuelCategoryDialog(station, {});
    });
    p.press("5000");
    QCOMPARE(p.child<QLineEdit>("edtInput")->text(), entry);
    whenShown<TfrmRivermoor>("frmRivermoor", [](TfrmRivermoor *dialog) {
        // Category 2 turns 5000 cents into 8 points, as in the unit test case {2, 5000, 8}.
        QTest::mouseClick(in<QPushButton>(dialog, "btnCategory2"), Qt::LeftButton);
    });
    p.click("btnOk");
    QVERIFY(p.child("BtnCommit")->isVisible());
    // The entered value is already the points, not the cents, before the booking is committed.
    QCOMPARE(p.form->enteredValue(), 8LL);
    p.click("BtnCommit");
    QCOMPARE(p.host.status, QStringLiteral("Transaction completed"));
    const auto bookings = central::testing::recordedBookings(central);
    QCOMPARE(bookings.size(), 1u);
    QCOMPARE(bookings[0].value, 8LL);
    // In cents entry as well, the booking is flagged as not being in cents, so the service books 8
    // as points.
    QVERIFY(!bookings[0].amountInCents);
    QCOMPARE(bookings[0].note, std::string("Camion Lires"));
    QCOMPARE(transactions::testing::lookUpCard(central, "650106", 650001).balance, 208LL);
}

void SpecialDialogsTest::fuelCategoryRefusesAValueWithoutPoints()
{
    RunningCentral central;
    FuelStation station;
    station.choose(1);
    Panel p(central, "650106", "FUEL00001", 650001, [&](auto &, transactions::TransactEnvironment &env) {
        env.categoryDialog = fuelCategoryDialog(station, {});
    });
    // Closed without a button: the category chosen last stays (1: 99 cents earn 0 points).
    p.press("99");
    // reject closes the dialog without a category button, so the station keeps category 1.
    whenShown<TfrmRivermoor>("frmRivermoor", [](TfrmRivermoor *dialog) { dialog->reject(); });
    p.click("btnOk");
    QCOMPARE(station.category(), 1);
    // 99 cents under category 1 earn 0 points. The panel reports this, shows no commit button and
    // books nothing.
    QCOMPARE(p.host.status, QStringLiteral("entr\u00e9e ne donne pas de points"));
    QVERIFY(!p.child("BtnCommit")->isVisible());
    QVERIFY(central::testing::recordedBookings(central).empty());
}

void SpecialDialogsTest::pointsOrderAsksThenOrders()
{
    QList<int> orders;
    bool mailGoesOut = true;
    // Language 0 selects the Dutch failure text checked below. The order function records each
    // number of points and returns mailGoesOut.
    TfrmPuntenInkopen dialog(0, [&](int points) {
        orders.append(points);
        return mailGoesOut;
    });
    dialog.show();
    framework::TPDialog::setNextAnswer(1);
    // With an empty field only the value message is shown: one request, the dialog stays open, and
    // no order is made.
    pressOk(&dialog); // no value: asked for one, nothing ordered
    QVERIFY(dialog.isVisible());
    QCOMPARE(framework::TPDialog::recentRequests().size(), 1);
    in<QLineEdit>(&dialog, "edtPoints")->setText(QStringLiteral("500"));
    framework::TPDialog::setNextAnswer(7);
    pressOk(&dialog); // No: stays, nothing ordered
    QVERIFY(orders.isEmpty());
    // The mail fails: said so, and the dialog stays open to send again.
    mailGoesOut = false;
    framework::TPDialog::setNextAnswer(1);
    framework::TPDialog::setNextAnswer(1);
    pressOk(&dialog);
    QVERIFY(dialog.isVisible());
    QCOMPARE(framework::TPDialog::recentRequests().last().text,
             QStringLiteral("De bestelling kon niet per e-mail worden verzonden. Probeer het later opnieuw."));
    orders.clear();
    mailGoesOut = true;
    framework::TPDialog::setNextAnswer(1);
    framework::TPDialog::setNextAnswer(1);
    pressOk(&dialog);
    QCOMPARE(orders, QList<int>{500});
    const auto requests = framework::TPDialog::recentRequests();
    // placeOrder asks the question before it shows the sent notice, so the question is the
    // second-to-last request and must contain 500.
    QVERIFY(requests[requests.size() - 2].text.contains(QStringLiteral("500")));
    // Sent sets continueClosing, so the footer closes the dialog.
    QVERIFY(!dialog.isVisible());
}

QTEST_MAIN(SpecialDialogsTest)
#include "tst_SpecialDialogs.moc"
