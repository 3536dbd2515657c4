// Vouchers and the gift card conversion on the main window against the seeded reference
// service: a scanned voucher shows and is redeemed once; a used gift card becomes a loyalty card
// and is looked up again.
#include "DemoShopCopy.h"
#include "NamedWidgets.h"
#include "SettingsTestSupport.h"
#include "ShopTerminal.h"
#include "TfrmMain.h"
#include "UiTestSupport.h"

#include <BarcodeHelper.h>
#include <RunningCentral.h>
#include <TfrmVoucher.h>
#include <Trace.h>
#include <VoucherCode.h>

#include <dialogs/TPDialog.h>
#include <sounds/Sounds.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <string>

using central::testing::RunningCentral;
using framework::TPDialog;
using framework::testing::clickKey;
using framework::testing::named;
using framework::testing::shownNamed;
using framework::testing::textOfNamed;
using terminal::TfrmMain;
using terminal::mainloop::ManualClock;
using terminal::testing::ProgramFolderFixture;

namespace {

// The answer queued for TPDialog when the conversion question should be accepted; 0, queued before
// it, leaves the card as it is.
constexpr int kYes = 1;

// Searches the application's top-level windows for an open voucher dialog, because the main window
// opens it without handing it to the test; gives the first match, or nullptr when none is open,
// which the callers check with QVERIFY.
transactions::cards::TfrmVoucher *voucherDialog()
{
    for (QWidget *window : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<transactions::cards::TfrmVoucher *>(window))
            return dialog;
    return nullptr;
}

} // namespace

// Each test gets its own reference service and program folder from init, dropped again in cleanup,
// so a redeemed voucher or a converted card does not carry into the next test.
class GiftCardsVouchersWindowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void aScannedVoucherIsRedeemedOnce();
    void aUsedGiftCardIsConvertedAndLookedUpAgain();

private:
    void start(const std::string &project, const std::string &terminal);
    void readCard(const QString &text);
    std::string sql(const std::string &statement) const { return terminal::testing::sql(*m_central, statement); }

    std::unique_ptr<RunningCentral> m_central;
    std::unique_ptr<ProgramFolderFixture> m_folder;
    std::shared_ptr<ManualClock> m_clock;
    std::unique_ptr<TfrmMain> m_window;
};

void GiftCardsVouchersWindowTest::init()
{
    m_central = std::make_unique<RunningCentral>();
    m_folder = std::make_unique<ProgramFolderFixture>();
    // The manual clock starts at 12:00 today, so every run books at the same time of day whenever
    // it is started.
    m_clock = std::make_shared<ManualClock>(QDateTime(QDate::currentDate(), QTime(12, 0)));
    protocol::configureTrace({}, false);
    TPDialog::clearNextAnswers();
}

void GiftCardsVouchersWindowTest::cleanup()
{
    // The terminal is closed first, while the service it was started against is still running; the
    // service and then the folder go after it.
    terminal::testing::closeShopTerminal(m_window);
    m_central.reset();
    m_folder.reset();
}

void GiftCardsVouchersWindowTest::start(const std::string &project, const std::string &terminal)
{
    // nullptr for the relay: the station talks to the service directly, with no held replies.
    m_window = terminal::testing::startStation(*m_folder, *m_central, nullptr, project, terminal, m_clock);
}

void GiftCardsVouchersWindowTest::readCard(const QString &text)
{
    // Escape before each typed card, so the second read of the same voucher starts from the same
    // screen as the first.
    clickKey(m_window.get(), Qt::Key_Escape);
    terminal::testing::typeCard(*m_window, text);
}

void GiftCardsVouchersWindowTest::aScannedVoucherIsRedeemedOnce()
{
    start("220100", "SHOP00001");
    const terminal::BarcodeHelper::KeyTable voucherKey = {3, 10, 9, 15, 0, 12, 2, 7, 14, 1, 5, 11, 8, 4, 13,
                                                          6, 15, 2, 10, 0, 3, 12, 9, 14, 7, 1, 11, 5, 13, 4};
    // The voucher code is built with the test's own key table and the values 5001 and 11;
    // redeeming it books on card 100001, as the balance check below shows.
    const QString code = QString::fromStdString(transactions::cards::voucherCodeFor(voucherKey, 5001, 11));

    readCard(code);
    transactions::cards::TfrmVoucher *dialog = voucherDialog();
    QVERIFY(dialog && dialog->isVisible());
    QVERIFY(dialog->view()->toPlainText().contains(QStringLiteral("Verjaardagsvoucher")));
    // No card was looked up for the code.
    QVERIFY(!shownNamed(m_window.get(), "pnlCustomer"));

    QTest::mouseClick(named<QPushButton>(dialog, "btnRedeem"), Qt::LeftButton);
    QCOMPARE(textOfNamed(dialog, "lblResult"), QStringLiteral("Succes! Voucher has been redeemed, 250 points"));
    QCOMPARE(sql("SELECT balance FROM cards WHERE card_number = 100001"), std::string("1500"));
    // Expiring TimerClose by hand closes the dialog at once instead of waiting out its delay.
    framework::testing::expire(named<QTimer>(dialog, "TimerClose"));
    QVERIFY(!dialog->isVisible());

    // The same voucher scanned again: shown, but it books nothing more.
    readCard(code);
    // The same dialog object shows again on the second scan, so the pointer found after the first
    // read is still used here.
    QVERIFY(dialog->isVisible());
    QTest::mouseClick(named<QPushButton>(dialog, "btnRedeem"), Qt::LeftButton);
    // Only the start of the message is compared, since the rest follows "used on " and depends on
    // when it was redeemed.
    QVERIFY(textOfNamed(dialog, "lblResult").startsWith(QStringLiteral("Error! Voucher already used on ")));
    QCOMPARE(sql("SELECT balance FROM cards WHERE card_number = 100001"), std::string("1500"));
    QTest::mouseClick(named<QPushButton>(dialog, "btnCancelData"), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
}

void GiftCardsVouchersWindowTest::aUsedGiftCardIsConvertedAndLookedUpAgain()
{
    terminal::testing::copyDemoShop(*m_central, "220140",
                                    {{"SW_CANREUSEGIFTCARD", "1"}, {"SW_CANCONVERTGIFTCARD", "1"}}, "100008");
    start("220140", "SHOP20140");
    readCard(QStringLiteral("2201000008"));
    QVERIFY(shownNamed(m_window.get(), "pnlGiftCard"));
    auto *convert = named<QPushButton>(m_window.get(), "btnConvertGiftCard");
    QVERIFY(convert->isVisible());

    // "No" leaves the card as it is.
    TPDialog::setNextAnswer(0);
    QTest::mouseClick(convert, Qt::LeftButton);
    QCOMPARE(sql("SELECT card_type FROM cards WHERE card_number = 100008"), std::string("2"));
    QVERIFY(convert->isVisible());

    TPDialog::setNextAnswer(kYes);
    QTest::mouseClick(convert, Qt::LeftButton);
    QCOMPARE(TPDialog::recentRequests().last().text,
             QStringLiteral("Do you want to convert this gift card to a loyalty card?"));
    // After Yes the service stores card_type 1, and the window looks the card up again, so the
    // gift card panel and the convert button both go.
    QCOMPARE(sql("SELECT card_type FROM cards WHERE card_number = 100008"), std::string("1"));
    // Looked up again: a loyalty card now.
    QCOMPARE(textOfNamed(m_window.get(), "edtCardNumber"), QStringLiteral("100008"));
    QVERIFY(!shownNamed(m_window.get(), "pnlGiftCard"));
    QVERIFY(!convert->isVisible());
}

QTEST_MAIN(GiftCardsVouchersWindowTest)
#include "tst_GiftCardsVouchers.moc"
