// The vehicle query dialog's ticks with a scripted vehicle service; the product scan's steps
// with a scripted product service and keypad.
#include <ModalDriver.h>
#include <ProductScanFlow.h>
#include <TfrmAutoProduct.h>
#include <TfrmAutomotive.h>

#include <QLabel>
#include <QPushButton>

#include <QtTest>

#include <optional>
#include <string>
#include <vector>

using projects::partners::TfrmAutomotive;

class PartnerDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void stillFetchingGivesUpAfterTwentyTicks();
    void failedCallsAreAskedAgain();
    void refusalsAndShortPlatesEndTheQuery();
    void productWithoutPriceTakesTheTypedPrice();
    void unknownProductAndCancelledPriceBookNothing();
};

void PartnerDialogsTest::stillFetchingGivesUpAfterTwentyTicks()
{
    // Counts the calls to the scripted vehicle service.
    int asked = 0;
    TfrmAutomotive dialog(QStringLiteral("AB-12-CD"), [&]() -> std::optional<std::string> {
        ++asked;
        // A reply without the expected fields counts as still fetching, so each tick asks again.
        return std::string("kenteken=AB12CD");
    });
    dialog.show();
    for (int tick = 1; tick <= 20; ++tick)
        dialog.tick();
    QVERIFY(dialog.isVisible());
    QCOMPARE(asked, 20);
    // The 21st tick gives up without asking, closes the dialog and sets the failure text, but does
    // not mark the plate as invalid.
    dialog.tick();
    QCOMPARE(asked, 20);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.failure(), QStringLiteral("Bevraging RDW is mislukt"));
    QVERIFY(!dialog.invalidPlate());
}

void PartnerDialogsTest::failedCallsAreAskedAgain()
{
    // Each nullopt reply is a failed call, asked again on the next tick. The third reply's
    // key=value pairs, separated by "|;", are the ones that fill the fields.
    std::vector<std::optional<std::string>> replies{std::nullopt, std::nullopt,
                                                    std::string("APK vervaldatum=01-03-2027|;Kleur=Rood")};
    std::size_t next = 0;
    TfrmAutomotive dialog(QStringLiteral("AB-12-CD"), [&] { return replies[next++]; });
    dialog.show();
    dialog.tick();
    dialog.tick();
    QVERIFY(dialog.isVisible());
    dialog.tick();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), 1);
    // The values land by position in extras: index 1 holds the date and index 6 the colour.
    QCOMPARE(dialog.fields().extras[1], QStringLiteral("01-03-2027"));
    QCOMPARE(dialog.fields().extras[6], QStringLiteral("Rood"));
}

void PartnerDialogsTest::refusalsAndShortPlatesEndTheQuery()
{
    // A plain-text reply ends the query at once; its text becomes the failure and marks the plate
    // invalid.
    TfrmAutomotive refused(QStringLiteral("XX-99-XX"), [] { return std::optional<std::string>("Kenteken ongeldig"); });
    refused.show();
    refused.tick();
    QVERIFY(!refused.isVisible());
    QCOMPARE(refused.failure(), QStringLiteral("Kenteken ongeldig"));
    QVERIFY(refused.invalidPlate());

    bool asked = false;
    // This plate is too short, so the dialog fails without calling the service at all.
    TfrmAutomotive shortPlate(QStringLiteral("AB-1"), [&] {
        asked = true;
        return std::optional<std::string>();
    });
    shortPlate.show();
    shortPlate.tick();
    QVERIFY(!asked);
    QCOMPARE(shortPlate.failure(), QStringLiteral("Geen geldig kenteken ingevoerd"));
}

namespace {

// Builds ports that answer every fetch with `reply` and every price question with `typedPrice`,
// where nullopt means a cancelled keypad. `messages` and `rewardUnit` are captured by reference,
// so they must outlive the ports.
projects::partners::ProductScanPorts scriptedPorts(const std::string &reply, std::optional<QString> typedPrice,
                                                   QStringList &messages, long long &rewardUnit)
{
    projects::partners::ProductScanPorts ports;
    ports.fetch = [reply](const QString &) { return reply; };
    ports.askPrice = [typedPrice](const QString &) { return typedPrice; };
    // Cents as "units,two-digit cents": 1250 gives "12,50" and 62 gives "0,62".
    ports.money = [](long long cents) { return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0')); };
    ports.message = [&messages](const QString &text) { messages << text; };
    ports.productFound = [](const projects::partners::Product &) {};
    ports.rewardUnit = [&rewardUnit](long long reward) { rewardUnit = reward; };
    return ports;
}

} // namespace

void PartnerDialogsTest::productWithoutPriceTakesTheTypedPrice()
{
    QStringList messages;
    long long rewardUnit = 0;
    const auto ports = scriptedPorts("ID=503\r\nname=Onderhoudsbeurt\r\nprice=0\r\nrewardpercentage=0\r\nvat=21\r\n",
                                     QStringLiteral("12,50"), messages, rewardUnit);
    QStringList shown;
    // When the product dialog appears, its five labels are recorded in order and OK is clicked.
    framework::testing::whenShown<projects::partners::TfrmAutoProduct>([&shown](projects::partners::TfrmAutoProduct *d) {
        for (const char *name : {"lblMethod", "lblPrice", "lblRewardCaption", "lblReward", "lblToPay"})
            shown << d->findChild<QLabel *>(QString::fromLatin1(name))->text();
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    });
    bool ended = false;
    // Scans in add mode with a balance of 0.
    const auto booking = projects::partners::runProductScan(QStringLiteral("1000000003"), true, 0, ports, ended);
    QVERIFY(ended);
    QVERIFY(booking);
    // 5 % of 1250 is 62.5: halves go to the even neighbour.
    QCOMPARE(booking->enteredValue, 62);
    QCOMPARE(rewardUnit, 62);
    QCOMPARE(shown, (QStringList{QStringLiteral("Bijboeken"), QStringLiteral("12,50"), QStringLiteral("Spaartegoed"),
                                 QStringLiteral("0,62"), QStringLiteral("12,50")}));
    QVERIFY(messages.isEmpty());
}

void PartnerDialogsTest::unknownProductAndCancelledPriceBookNothing()
{
    QStringList messages;
    long long rewardUnit = 0;
    bool ended = true;
    // An error reply stands for an unknown product.
    auto ports = scriptedPorts("ERROR=1", std::nullopt, messages, rewardUnit);
    QVERIFY(!projects::partners::runProductScan(QStringLiteral("9999999999"), true, 0, ports, ended));
    QVERIFY(!ended); // the scan field stays for the next try
    QCOMPARE(messages, QStringList{QStringLiteral("Er is geen product gevonden met gescande barcode")});

    // The price is 0 and the typed price is cancelled: nothing is booked, the scan ends, and the
    // reward port is never called.
    ports = scriptedPorts("ID=503\r\nname=Onderhoudsbeurt\r\nprice=0\r\n", std::nullopt, messages, rewardUnit);
    QVERIFY(!projects::partners::runProductScan(QStringLiteral("1000000003"), true, 0, ports, ended));
    QVERIFY(ended);
    QCOMPARE(rewardUnit, 0);
}

QTEST_MAIN(PartnerDialogsTest)
#include "tst_PartnerDialogs.moc"
