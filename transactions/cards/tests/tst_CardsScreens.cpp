// The voucher dialog with pages from outside, the voucher screen against the seeded service and
// a stand-in serving broken lists, and the chip-to-barcode transfer dialog. Offscreen.
#include "CardsTestSupport.h"

#include <ModalDriver.h>
#include <NamedWidgets.h>

#include <CardTransfer.h>
#include <CardTransferOffer.h>
#include <CardsController.h>
#include <TfrmConvertCard.h>
#include <TfrmVoucher.h>
#include <VoucherCode.h>
#include <VoucherList.h>
#include <VoucherScreen.h>

#include <DeploymentConfig.h>
#include <TerminalSettings.h>
#include <TfrmTransact.h>
#include <TransactTestSupport.h>
#include <TestSupport.h>
#include <dialogs/TPDialog.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace transactions::cards;
using namespace transactions::cards::testing;
using central::testing::RunningCentral;
using framework::testing::named;
using framework::testing::shownNamed;
using framework::testing::textOfNamed;

namespace {

// Records what the voucher screen reports back to its host. The status starts as "(unchanged)" so
// that a test can tell a call that left it alone from one that wrote to it, and screenShown
// follows each voucherScreenShown call, so a test can check that the screen was reported both up
// and down.
class RecordingVoucherHost final : public VoucherHost {
public:
    // project is a public field, so a test can set the project code that the screen reads.
    std::string projectCode() const override { return project; }
    std::string terminalCode() const override { return "SHOP00001"; }
    int language() const override { return 1; }
    void setMainStatus(const QString &text, bool red) override
    {
        status = text;
        statusRed = red;
    }
    void message(const QString &text) override { messages.append(text); }
    void voucherScreenShown(bool shown) override { screenShown = shown; }
    QWidget *dialogParent() override { return nullptr; }

    std::string project = "220100";
    QString status = QStringLiteral("(unchanged)");
    bool statusRed = false;
    QStringList messages;
    bool screenShown = false;
};

// A transfer host whose settings and chip flag a test sets directly. It counts keyboard-hook
// pauses and resumes, and it records each card lookup as one "project card code" string, which is
// the form the transfer test compares.
class RecordingTransferHost final : public TransferHost {
public:
    const terminal::TerminalSettings &settings() const override { return s; }
    bool cardReadFromChip() const override { return fromChip; }
    // Always reports success. Comparing paused with resumed shows whether the hook was released
    // once for each dialog that was opened.
    bool pauseKeyboardHook() override
    {
        ++paused;
        return true;
    }
    void resumeKeyboardHook() override { ++resumed; }
    void lookupCard(const std::string &project, const std::string &card, const std::string &code) override
    {
        lookups.append(QString::fromStdString(project + " " + card + " " + code));
    }
    QWidget *dialogParent() override { return nullptr; }

    terminal::TerminalSettings s;
    bool fromChip = true;
    int paused = 0;
    int resumed = 0;
    QStringList lookups;
};

// A full cards host in which every callback does nothing except the pause counter. askYesNo always
// answers no, and the chip flag is fixed at true.
class RecordingCardsHost final : public CardsHost {
public:
    const terminal::TerminalSettings &settings() const override { return s; }
    bool cardReadFromChip() const override { return true; }
    // Counts each request even though it reports failure. The controller test only checks how many
    // times a pause was asked for.
    bool pauseKeyboardHook() override
    {
        ++paused;
        return false;
    }
    void resumeKeyboardHook() override {}
    void lookupCard(const std::string &, const std::string &, const std::string &) override {}
    void setMainStatus(const QString &, bool) override {}
    void message(const QString &) override {}
    void voucherScreenShown(bool) override {}
    bool askYesNo(const QString &) override { return false; }
    void setPanelStatus(const QString &) override {}
    void showCardNumber(const QString &) override {}
    QWidget *dialogParent() override { return nullptr; }

    terminal::TerminalSettings s;
    int paused = 0;
};

// Builds the voucher barcode text for a voucher number under the demo voucher key, passing d as
// the third argument of voucherCodeFor. For example, voucherCode(5001) and voucherCode(5001, 9)
// both reach voucher 5001, which the redeem test uses to show the same voucher twice.
QString voucherCode(long long number, int d = 5)
{
    return QString::fromStdString(voucherCodeFor(kVoucherKey, number, d));
}

} // namespace

// Offscreen widget tests for vouchers and card transfer. Each slot builds its own server or seeded
// service, host and dialog, so no state carries over from one slot to the next.
class CardsScreensTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPageRunsNoScriptAndLoadsNoRemoteImage();
    void aVoucherIsShownRedeemedAndTheDialogCloses();
    void vouchersThatAreNotShown();
    void brokenListsAndPagesShowAClearTextAndBookNothing();
    void theTransferDialogTakesOnlyACardOfItsProject();
    void aTransferIsOfferedOnlyForAChipCardWhereCardsConvert();
    void aTransferSendsBothCardsZeroFilled();
    void thePartnerDialogSendsTheTypedPoints();
    void theControllerOffersATransferOnlyWithATransactionFormAndOneAtATime();
};

// The view's fetch callback records every URL and returns nothing, so the test sees exactly which
// resources the view tried to load.
void CardsScreensTest::aPageRunsNoScriptAndLoadsNoRemoteImage()
{
    QStringList fetched;
    auto *view = new VoucherView("127.0.0.1:8080", [&fetched](const std::string &url) -> std::optional<std::string> {
        fetched.append(QString::fromStdString(url));
        return std::nullopt;
    });
    TfrmVoucher dialog(view, {});
    const QString page = QStringLiteral(
        "<p>Welkom</p><script>document.write('GEHACKT')</script>"
        "<img src=\"http://203.0.113.9/track.png\"><img src=\"/images/logo.png\">"
        "<link rel=\"stylesheet\" href=\"http://203.0.113.9/style.css\">"
        "<a href=\"http://203.0.113.9/\">Voorwaarden</a>");
    // The page holds a script, one remote and one relative image, a remote stylesheet and a link.
    // voucherPageDocument wraps it before the dialog shows it under voucher number 5001.
    dialog.showVoucher(5001, voucherPageDocument(page));

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Voucher"));
    // The fixed sizes of the dialog and of the view are compared exactly, so any change to the
    // layout shows up here.
    QCOMPARE(dialog.size(), QSize(473, 391));
    QCOMPARE(view->size(), QSize(350, 350));
    const QString shown = view->toPlainText();
    QVERIFY(shown.contains(QStringLiteral("Welkom")));
    // Neither the script's output nor its source text may appear in the text the view shows.
    QVERIFY(!shown.contains(QStringLiteral("GEHACKT")));
    QVERIFY(!shown.contains(QStringLiteral("document.write")));
    // The remote image is asked for by the page but never fetched; the service's own image is.
    QVERIFY(view->requestedResources().contains(QUrl(QStringLiteral("http://203.0.113.9/track.png"))));
    fetched.removeDuplicates(); // the view asks again for an image it did not get
    // Only the service-relative image reaches the fetch callback; the remote image and the
    // stylesheet never do.
    QCOMPARE(fetched, QStringList{QStringLiteral("http://127.0.0.1:8080/images/logo.png")});
    // Links are not followed.
    QVERIFY(!view->openLinks());
    QVERIFY(!view->openExternalLinks());
}

// Runs against the seeded central service. Voucher 5001 is listed for project 220100, redeeming it
// once reports 250 points, and a second redemption is refused.
void CardsScreensTest::aVoucherIsShownRedeemedAndTheDialogCloses()
{
    RunningCentral central;
    auto host = std::make_shared<RecordingVoucherHost>();
    VoucherScreen screen(host, std::make_shared<CardsService>(central.host(), demoScrambler(), protocol::ClientOptions{},
                                                              5000, 5000),
                         demoCodec());
    // isVoucher tells a voucher barcode apart from a plain ten-digit card number such as
    // "2201000001".
    QVERIFY(screen.isVoucher(voucherCode(5001)));
    QVERIFY(!screen.isVoucher(QStringLiteral("2201000001")));

    // ShowVoucher returns true here because the dialog opened, and the host has been told that the
    // screen is up.
    QVERIFY(screen.ShowVoucher(voucherCode(5001), "220100"));
    TfrmVoucher *dialog = screen.dialog();
    QVERIFY(dialog->isVisible());
    QVERIFY(host->screenShown);
    QVERIFY(dialog->view()->toPlainText().contains(QStringLiteral("Verjaardagsvoucher")));
    QCOMPARE(named<QPushButton>(dialog, "btnRedeem")->text(), QStringLiteral("Redeem"));
    QCOMPARE(named<QPushButton>(dialog, "btnCancelData")->text(), QStringLiteral("Cancel"));

    // Redeeming hides the main panel, shows the result panel and starts a close timer with an
    // interval of 5000.
    QTest::mouseClick(named<QPushButton>(dialog, "btnRedeem"), Qt::LeftButton);
    QCOMPARE(textOfNamed(dialog, "lblResult"), QStringLiteral("Succes! Voucher has been redeemed, 250 points"));
    QVERIFY(!shownNamed(dialog, "Panel"));
    QVERIFY(shownNamed(dialog, "pnlResult"));
    auto *close = named<QTimer>(dialog, "TimerClose");
    QVERIFY(close->isActive());
    QCOMPARE(close->interval(), 5000);
    // expire fires the timer at once instead of waiting. The close must hide the dialog and tell
    // the host that the screen is gone.
    framework::testing::expire(close);
    QVERIFY(!dialog->isVisible());
    QVERIFY(!host->screenShown);

    // Shown again, it redeems nothing more.
    QVERIFY(screen.ShowVoucher(voucherCode(5001, 9), "220100"));
    // The second redemption of 5001 reaches the service, which answers that the voucher was
    // already used, followed by when.
    QTest::mouseClick(named<QPushButton>(dialog, "btnRedeem"), Qt::LeftButton);
    QVERIFY(textOfNamed(dialog, "lblResult").startsWith(QStringLiteral("Error! Voucher already used on ")));
    // Cancel closes at once.
    QTest::mouseClick(named<QPushButton>(dialog, "btnCancelData"), Qt::LeftButton);
    // Cancel hides the dialog straight away and also stops any close timer that is still pending.
    QVERIFY(!dialog->isVisible());
    QVERIFY(!close->isActive());
}

// Covers two ways ShowVoucher returns false without opening the dialog: a voucher the service does
// not list, and a service that cannot be reached.
void CardsScreensTest::vouchersThatAreNotShown()
{
    RunningCentral central;
    auto host = std::make_shared<RecordingVoucherHost>();
    VoucherScreen screen(host, std::make_shared<CardsService>(central.host(), demoScrambler(), protocol::ClientOptions{},
                                                              5000, 5000),
                         demoCodec());
    // Not in the project's list: the scan check's reason, navy.
    QVERIFY(!screen.ShowVoucher(voucherCode(5999), "220100"));
    // The reason text comes back from the scan check, statusRed stays false, and no dialog opens.
    QCOMPARE(host->status, QStringLiteral("Voucher onbekend"));
    QVERIFY(!host->statusRed);
    QVERIFY(!screen.dialog()->isVisible());

    // The service unreachable: the list falls through to the scan check, which leaves the status.
    central.stop();
    // Reset so that any status write would show, even one that repeated the earlier text.
    host->status = QStringLiteral("(unchanged)");
    QVERIFY(!screen.ShowVoucher(voucherCode(5001), "220100"));
    // With the service stopped, neither the status nor the messages change: a failed connection
    // leaves the host as it was.
    QCOMPARE(host->status, QStringLiteral("(unchanged)"));
    QVERIFY(host->messages.isEmpty());
}

// A local server answers the three voucher endpoints. The list returns whatever listReply holds,
// the scan returns an HTML page, and the redemption returns a fixed text; the counters show which
// endpoints were reached.
void CardsScreensTest::brokenListsAndPagesShowAClearTextAndBookNothing()
{
    protocol::testing::LocalServer server;
    QString listReply;
    int scans = 0;
    int redemptions = 0;
    // listReply is captured by reference, so each case can change the reply without restarting the
    // server.
    server.server().Get("/vouchers/voucher.dll", [&](const httplib::Request &, httplib::Response &response) {
        response.set_content(listReply.toStdString(), "text/xml");
    });
    server.server().Get("/vouchers/voucherscan.dll", [&](const httplib::Request &, httplib::Response &response) {
        ++scans;
        response.set_content("<html>not xml of the service</html>", "text/html");
    });
    server.server().Get("/vouchers/redeemvoucher.dll/redeemvoucher2",
                        [&](const httplib::Request &, httplib::Response &response) {
                            ++redemptions;
                            response.set_content("message;3;1", "text/plain");
                        });
    server.start();
    auto host = std::make_shared<RecordingVoucherHost>();
    VoucherScreen screen(host, std::make_shared<CardsService>(server.host(), demoScrambler(), protocol::ClientOptions{},
                                                              5000, 5000),
                         demoCodec());
    const QString code = voucherCode(5001);
    // The list entry for 5001 is built with 3 rather than the scanned code's 5. The "page not
    // Base64" case gets the page error rather than the list error, which shows the entry was still
    // matched to the scanned code.
    const QString listed = QString::fromStdString(voucherCodeFor(kVoucherKey, 5001, 3));
    // Each case holds a label for failure output, the list body to serve, and the exact status
    // text expected.
    const struct {
        const char *what;
        QString list;
        const char *status;
    } cases[] = {
        {"list breaks off", QStringLiteral("<VOUCHERS><V><A>PGI+aGk8L2I+</A><B>") + listed,
         "The voucher list from the server cannot be read; nothing was booked"},
        {"an error page", QStringLiteral("<html><body>500</body></html>"),
         "The voucher list from the server cannot be read; nothing was booked"},
        {"page not Base64", QStringLiteral("<VOUCHERS><V><A>&lt;b&gt;hi</A><B>") + listed + QStringLiteral("</B></V></VOUCHERS>"),
         "The voucher page from the server cannot be read; nothing was booked"},
    };
    // For every broken reply the screen sets a red status and shows no dialog. The counters
    // checked after the loop show that it neither scanned nor redeemed.
    for (const auto &c : cases) {
        listReply = c.list;
        // Cleared so that each case proves its own status write.
        host->status.clear();
        QVERIFY2(!screen.ShowVoucher(code, "220100"), c.what);
        QCOMPARE(host->status, QString::fromLatin1(c.status));
        QVERIFY(host->statusRed);
        QVERIFY(!screen.dialog()->isVisible());
    }
    // A list that cannot be read stops before the scan check. A service that cannot be reached, in
    // the previous test, falls through to it instead.
    QCOMPARE(scans, 0);
    QCOMPARE(redemptions, 0);

    // A scan reply that is no "invalid": the red status and the message dialog.
    listReply = QStringLiteral("<VOUCHERS/>");
    // A well-formed empty list sends the voucher on to the scan check. The scan's HTML reply is
    // not an "invalid" answer, so the screen turns the status red and also shows the same text as
    // a message.
    QVERIFY(!screen.ShowVoucher(code, "220100"));
    QCOMPARE(host->status, QStringLiteral("Voucher is invalid"));
    QCOMPARE(host->messages, QStringList{QStringLiteral("Voucher is invalid")});
    QCOMPARE(scans, 1);
}

// Tests the conversion dialog for project 220300 with a transfer callback whose replies change
// from the first call to the next. A lookup callback records every card that the dialog accepts.
void CardsScreensTest::theTransferDialogTakesOnlyACardOfItsProject()
{
    const terminal::BarcodeHelper codec = demoCodec();
    QStringList transfers;
    QStringList lookups;
    TfrmConvertCard dialog(codec, "220300",
                           {[&](const std::string &newCard) {
                                transfers.append(QString::fromStdString(newCard));
                                return ServiceReply{transfers.size() == 1 ? "ERROR=8" : "", transfers.size() > 1};
                            },
                            [&](const std::string &newCard) { lookups.append(QString::fromStdString(newCard)); }});
    dialog.show();
    QCOMPARE(textOfNamed(&dialog, "lblCaption"), QStringLiteral("Scan barcode pas voor conversie"));
    auto *input = named<QLineEdit>(&dialog, "edtInput");
    auto *timer = named<QTimer>(&dialog, "TimerScan");
    // Each scan types the code, must start the scan timer, and fires it at once. The input must be
    // empty afterwards, whether or not the code was accepted.
    const auto scan = [&](const std::string &code) {
        QTest::keyClicks(input, QString::fromStdString(code));
        QVERIFY(timer->isActive());
        framework::testing::expire(timer);
        QCOMPARE(input->text(), QString());
    };
    // A valid barcode for card 330004 in this dialog's project. encode returns an optional, which
    // is dereferenced here.
    const std::string card = *codec.encode("330004", "220300", 2, 6);
    // A scan that is too short, belongs to another project or is no barcode at all is ignored
    // silently: no transfer, no lookup and an empty result text.
    scan(card.substr(1));                              // 13 characters
    scan(*codec.encode("100001", "220100", 1, 1));     // another project's card
    scan("ABCDEFGHIJKLMN");                            // no barcode
    QVERIFY(transfers.isEmpty());
    QCOMPARE(textOfNamed(&dialog, "lblResult"), QString());

    // The surrounding spaces are trimmed, and the accepted card goes to both the transfer callback
    // and the lookup callback.
    scan(" " + card + " ");
    QCOMPARE(transfers, QStringList{QStringLiteral("330004")});
    QCOMPARE(lookups, QStringList{QStringLiteral("330004")});
    // The "ERROR=8" reply is shown as the message that the new card is already linked.
    QCOMPARE(textOfNamed(&dialog, "lblResult"),
             QStringLiteral("Conversie mislukt! \r\nNieuwe barcodepas is reeds gekoppeld."));
    QCOMPARE(named<QPushButton>(&dialog, "btnCancel")->text(), QStringLiteral("Annuleren"));

    // The request left and no reply came: the dialog says so rather than that it failed.
    scan(card);
    // The reply with empty text and true is reported as an unknown outcome, not as a failure.
    QCOMPARE(textOfNamed(&dialog, "lblResult"),
             QStringLiteral("Geen antwoord van de server: of de conversie is uitgevoerd, is onbekend. "
                            "Scan de nieuwe pas opnieuw."));
}

// A conversion is offered only when CONVERSIONTYPE is set and the card was read from the chip.
// Project 900405 gets the partner dialog instead of the barcode dialog.
void CardsScreensTest::aTransferIsOfferedOnlyForAChipCardWhereCardsConvert()
{
    RunningCentral central;
    const terminal::BarcodeHelper codec = demoCodec();
    auto host = std::make_shared<RecordingTransferHost>();
    host->s.ProjectCode = "220300";
    host->s.TerminalCode = "SHOP00003";
    host->s.OrganizationName = QStringLiteral("Demo Chipshop");
    host->s.issingleorg = QStringLiteral("1");
    CardTransferOffer offer(host, std::make_shared<CardsService>(central.host(), demoScrambler(), protocol::ClientOptions{},
                                                                 5000, 5000),
                            codec);
    // No conversion type, or a card not read from a chip: nothing is offered.
    offer.OfferCardTransfer(330001);
    // With the type set but the chip flag off, still nothing is offered. The pause count of 0
    // shows that no dialog was attempted.
    host->s.CONVERSIONTYPE = 1;
    host->fromChip = false;
    offer.OfferCardTransfer(330001);
    QCOMPARE(host->paused, 0);

    host->fromChip = true;
    QString result;
    QString button;
    // whenShown runs the block when a TfrmConvertCard appears. By the time OfferCardTransfer
    // returns, the block has scanned, read the result and cancelled.
    framework::testing::whenShown<TfrmConvertCard>([&](TfrmConvertCard *dialog) {
        QVERIFY(offer.dialogOpen());
        QTest::keyClicks(named<QLineEdit>(dialog, "edtInput"), QString::fromStdString(*codec.encode("330004", "220300", 3, 3)));
        framework::testing::expire(named<QTimer>(dialog, "TimerScan"));
        result = textOfNamed(dialog, "lblResult");
        button = named<QPushButton>(dialog, "btnCancel")->text();
        QTest::mouseClick(named<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
    });
    offer.OfferCardTransfer(330001);
    QCOMPARE(result, QStringLiteral("Conversie is uitgevoerd!"));
    QCOMPARE(button, QStringLiteral("Ok"));
    // After a successful conversion the host looks up the new card under its project, with ten
    // zeros as the third field.
    QCOMPARE(host->lookups, QStringList{QStringLiteral("220300 330004 0000000000")});
    // The whole dialog takes one pause and one resume, and afterwards the offer no longer counts
    // as open.
    QCOMPARE(host->paused, 1);
    QCOMPARE(host->resumed, 1);
    QVERIFY(!offer.dialogOpen());

    // The partner programme's own dialog, beside the window; closing it resumes the hook.
    host->s.ProjectCode = "900405";
    // For project 900405 the call returns while the partner dialog is still open, so the test
    // looks for it among the visible top-level windows.
    offer.OfferCardTransfer(330001);
    TfrmNewKolibriCard *partner = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<TfrmNewKolibriCard *>(window); dialog && dialog->isVisible())
            partner = dialog;
    QVERIFY(partner);
    QVERIFY(offer.dialogOpen());
    QCOMPARE(textOfNamed(partner, "lblOldCard"), QStringLiteral("330001"));
    // The hook stays paused while the partner dialog is open and resumes only when it closes.
    QCOMPARE(host->resumed, 1);
    QTest::mouseClick(named<QPushButton>(partner, "btnClose"), Qt::LeftButton);
    QCOMPARE(host->resumed, 2);
    QVERIFY(!offer.dialogOpen());
}

// Both card numbers travel zero-filled to six digits (the old one as the new one from its barcode).
void CardsScreensTest::aTransferSendsBothCardsZeroFilled()
{
    // The service points at the header recorder, so the test can read the transfer request's
    // headers exactly as they were sent.
    const HeaderRecorder peer;
    const terminal::BarcodeHelper codec = demoCodec();
    auto host = std::make_shared<RecordingTransferHost>();
    host->s.ProjectCode = "220300";
    host->s.TerminalCode = "SHOP00003";
    host->s.CONVERSIONTYPE = 1;
    host->fromChip = true;
    CardTransferOffer offer(host,
                            std::make_shared<CardsService>(peer.host(), demoScrambler(), protocol::ClientOptions{}, 5000,
                                                           5000),
                            codec);
    framework::testing::whenShown<TfrmConvertCard>([&](TfrmConvertCard *dialog) {
        QTest::keyClicks(named<QLineEdit>(dialog, "edtInput"), QString::fromStdString(*codec.encode("330004", "220300", 3, 3)));
        framework::testing::expire(named<QTimer>(dialog, "TimerScan"));
        QTest::mouseClick(named<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
    });
    // Old card 1234 is sent as "001234". Header names and values are both scrambled with the demo
    // constants, so the expected name and value are scrambled the same way before the comparison.
    offer.OfferCardTransfer(1234);
    const protocol::Scrambler scrambler = demoScrambler();
    QCOMPARE(QString::fromStdString(peer.header(scrambler.Scramble("oldCard"))),
             QString::fromStdString(scrambler.Scramble("001234")));
    // The new card, 330004, taken from its barcode, is already six digits.
    QCOMPARE(QString::fromStdString(peer.header(scrambler.Scramble("newCard"))),
             QString::fromStdString(scrambler.Scramble("330004")));
}

// The send callback records each card and points pair. Its empty reply makes every send end in
// failure, so only what is sent is checked.
void CardsScreensTest::thePartnerDialogSendsTheTypedPoints()
{
    const terminal::BarcodeHelper codec = demoCodec();
    QStringList sent;
    TfrmNewKolibriCard dialog(codec, QStringLiteral("330001"),
                              [&](const std::string &card, const std::string &points) {
                                  sent.append(QString::fromStdString(card + " " + points));
                                  return ServiceReply{}; // the request never left
                              });
    dialog.show();
    auto *continueButton = named<QPushButton>(&dialog, "btnContinue");
    // Nothing to move the account to before a card is scanned.
    QTest::mouseClick(continueButton, Qt::LeftButton);
    // Pressing Continue without a scanned card calls nothing, and the new-card label keeps its
    // prompt.
    QVERIFY(sent.isEmpty());
    QCOMPARE(textOfNamed(&dialog, "lblNewCard"), QStringLiteral("Scan nieuwe pas"));

    auto *points = named<QLineEdit>(&dialog, "edtPoints");
    // The barcode is typed into the points field. The dialog takes it as the new card, shows
    // 330004 and resets the points to "0".
    QTest::keyClicks(points, QString::fromStdString(*codec.encode("330004", "220300", 1, 2)));
    framework::testing::expire(named<QTimer>(&dialog, "TimerScan"));
    QCOMPARE(textOfNamed(&dialog, "lblNewCard"), QStringLiteral("330004"));
    QCOMPARE(points->text(), QStringLiteral("0"));
    QVERIFY(shownNamed(&dialog, "lblPoints"));
    // The points field must lie inside the dialog's area, so that it is visible and can be typed
    // into.
    QVERIFY(points->geometry().intersects(dialog.rect()));

    // Enter is no way to send: no default button (a scanner ends with Enter).
    QVERIFY(!continueButton->isDefault() && !continueButton->autoDefault());
    // Enter in the points field sends nothing.
    QTest::keyClick(points, Qt::Key_Return);
    QVERIFY(sent.isEmpty());

    // Only digits, at most six: a card's barcode scanned again is no balance.
    for (const char *wrong : {"12a", "", "01234567890123", "1234567"}) {
        // Letters, an empty field, fourteen digits and seven digits are each refused with the same
        // result text, and nothing is sent.
        points->setText(QString::fromLatin1(wrong));
        QTest::mouseClick(continueButton, Qt::LeftButton);
        QVERIFY2(sent.isEmpty(), wrong);
        QCOMPARE(textOfNamed(&dialog, "lblResult"),
                 QStringLiteral("Ongeldig aantal punten (alleen cijfers, hoogstens 999999)."));
    }
    // 0 empties the old card's account: asked first; No sends nothing.
    points->setText(QStringLiteral("0"));
    // The next question dialog receives the preset answer 7. The send is skipped, and the
    // question's text is recorded for the check below.
    framework::TPDialog::setNextAnswer(7);
    QTest::mouseClick(continueButton, Qt::LeftButton);
    QVERIFY(sent.isEmpty());
    QCOMPARE(framework::TPDialog::recentRequests().last().text,
             QStringLiteral("Weet u zeker dat u 0 punten wilt overzetten? Het saldo van de oude pas vervalt."));

    // A valid nonzero count is sent together with the new card without any question, and the empty
    // reply is shown as a failed conversion.
    points->setText(QStringLiteral("75"));
    QTest::mouseClick(continueButton, Qt::LeftButton);
    QCOMPARE(sent, QStringList{QStringLiteral("330004 75")});
    QCOMPARE(textOfNamed(&dialog, "lblResult"), QStringLiteral("Conversie mislukt! "));
}

// The controller offers nothing until a transaction form is attached, and it ignores further
// offers while its dialog is open.
void CardsScreensTest::theControllerOffersATransferOnlyWithATransactionFormAndOneAtATime()
{
    auto host = std::make_shared<RecordingCardsHost>();
    host->s.ProjectCode = "900405";
    host->s.CONVERSIONTYPE = 1;
    protocol::DeploymentConfig deployment;
    deployment.serviceHost = "127.0.0.1:9";
    CardsController cards(host, deployment, protocol::ClientOptions{});
    // vouchers() returns a screen straight after construction.
    QVERIFY(cards.vouchers());

    cards.offerCardTransfer(330001);
    // Without a form, no pause is asked for and no dialog counts as open.
    QCOMPARE(host->paused, 0);
    QVERIFY(!cards.transferDialogOpen());

    transactions::testing::RecordingHost formHost;
    transactions::TransactEnvironment env;
    env.host = &formHost;
    // A bare transaction form on a recording host, built only so that the controller has one to
    // attach.
    transactions::TfrmTransact form(std::move(env));
    cards.attachTransactionForm(&form);
    cards.offerCardTransfer(330001);
    // For 900405 the partner dialog opens and the call returns, so the test can offer again while
    // it is still open.
    QVERIFY(cards.transferDialogOpen());
    // The open dialog stays; the next lookup offers nothing over it.
    cards.offerCardTransfer(330001);
    // The second offer asks for no further pause, so the count stays at 1 even though the host
    // reported the first pause as failed.
    QCOMPARE(host->paused, 1);
}

// QTEST_MAIN creates the application object and runs every private slot in the order they are
// declared.
QTEST_MAIN(CardsScreensTest)
#include "tst_CardsScreens.moc"
