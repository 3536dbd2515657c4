// The vehicle query dialog's ticks with a scripted vehicle service.
#include <TfrmAutomotive.h>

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
};

void PartnerDialogsTest::stillFetchingGivesUpAfterTwentyTicks()
{
    int asked = 0;
    TfrmAutomotive dialog(QStringLiteral("AB-12-CD"), [&]() -> std::optional<std::string> {
        ++asked;
        return std::string("kenteken=AB12CD");
    });
    dialog.show();
    for (int tick = 1; tick <= 20; ++tick)
        dialog.tick();
    QVERIFY(dialog.isVisible());
    QCOMPARE(asked, 20);
    dialog.tick();
    QCOMPARE(asked, 20);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.failure(), QStringLiteral("Bevraging RDW is mislukt"));
    QVERIFY(!dialog.invalidPlate());
}

void PartnerDialogsTest::failedCallsAreAskedAgain()
{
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
    QCOMPARE(dialog.fields().extras[1], QStringLiteral("01-03-2027"));
    QCOMPARE(dialog.fields().extras[6], QStringLiteral("Rood"));
}

void PartnerDialogsTest::refusalsAndShortPlatesEndTheQuery()
{
    TfrmAutomotive refused(QStringLiteral("XX-99-XX"), [] { return std::optional<std::string>("Kenteken ongeldig"); });
    refused.show();
    refused.tick();
    QVERIFY(!refused.isVisible());
    QCOMPARE(refused.failure(), QStringLiteral("Kenteken ongeldig"));
    QVERIFY(refused.invalidPlate());

    bool asked = false;
    TfrmAutomotive shortPlate(QStringLiteral("AB-1"), [&] {
        asked = true;
        return std::optional<std::string>();
    });
    shortPlate.show();
    shortPlate.tick();
    QVERIFY(!asked);
    QCOMPARE(shortPlate.failure(), QStringLiteral("Geen geldig kenteken ingevoerd"));
}

QTEST_MAIN(PartnerDialogsTest)
#include "tst_PartnerDialogs.moc"
