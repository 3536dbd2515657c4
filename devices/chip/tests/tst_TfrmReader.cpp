// The reader test dialog on the offscreen platform, with the reader double: its texts per
// language, the fresh connection it lists, and the hand-over of that connection to the main
// window's reader.
#include "ChipImage.h"
#include "FakeChipConnection.h"

#include <ChipCardReader.h>
#include <TfrmReader.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using devices::testing::ChipImage;
using devices::testing::FakeChipConnection;

namespace {

// Host double that only records the card number of each lookupCard call; every other callback does
// nothing or gives a fixed answer (fee booked, question answered no, no number entered).
class NoHost : public devices::ChipReaderHost {
public:
    devices::ChipReaderSettings chipSettings() const override { return {}; }
    // A fixed day, so nothing the reader decides from the date changes with the real clock.
    std::chrono::year_month_day today() const override { return std::chrono::year{2025} / 1 / 1; }
    void setStatus(const QString &, bool) override {}
    void prepareForCard() override {}
    bool slidAway() const override { return false; }
    void slideBack() override {}
    void cardTakenOut() override {}
    void lookupCard(const std::string &, const std::string &number) override { lookups << QString::fromStdString(number); }
    devices::FeeBooking bookRenewalFee(const devices::RenewalFee &) override { return devices::FeeBooking::Booked; }
    void setTransactionHeader(const QString &) override {}
    void information(const QString &) override {}
    bool question(const QString &) override { return false; }
    std::optional<long long> askNumber(const QString &) override { return std::nullopt; }
    bool cardConversionOpen() const override { return false; }
    void hideReaderButton() override {}
    void chipMayDiffer(const std::string &, long long) override {}
    QStringList lookups;
};

} // namespace

class TfrmReaderTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textsByLanguage_data();
    void textsByLanguage();
    void connectReadsTheCardAndHandsTheConnectionOver();
    void withoutACardTheConnectionIsHandedOverAsIs();
    void closedWithoutConnectingTheTerminalReadsCardsAgain();

private:
    // Each call of the reader's factory makes a new FakeChipConnection with a second reader name
    // and keeps a raw pointer to it in made; the unique_ptr goes to the reader. host and made are
    // declared before reader so both exist when the reader is built with them.
    struct Rig {
        NoHost host;
        std::vector<FakeChipConnection *> made;
        devices::ChipCardReader reader{host, [this] {
                                           auto c = std::make_unique<FakeChipConnection>();
                                           // With the double's default name this gives two
                                           // entries, which is why the combo box later counts 2.
                                           c->readers << QStringLiteral("Virtual OMNIKEY CardMan 00 01");
                                           made.push_back(c.get());
                                           return std::unique_ptr<devices::ChipConnection>(std::move(c));
                                       },
                                       {}};
    };
    template <typename T>
    static T *child(QWidget &w, const char *name)
    {
        return w.findChild<T *>(QString::fromLatin1(name));
    }
};

void TfrmReaderTest::textsByLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("close");
    // Language 6 expects the same instruction and button as language 2 and differs only in the
    // close text.
    QTest::newRow("Dutch") << 0 << QStringLiteral("Voer een chipkaart in, selecteer paslezer en klik op Verbinden")
                           << QStringLiteral("Verbinden") << QStringLiteral("Sluiten");
    QTest::newRow("Croatian") << 2 << QStringLiteral("Enter chip card, select card reader and click on Connect")
                              << QStringLiteral("Connect") << QStringLiteral("Poni\u0161ti");
    QTest::newRow("German") << 4 << QStringLiteral("Karte eingeben, Kartenlezer w\u00e4hlen und auf Verbinden klicken")
                            << QStringLiteral("Verbinden") << QStringLiteral("Schlie\u00dfen");
    QTest::newRow("Italian: English") << 6 << QStringLiteral("Enter chip card, select card reader and click on Connect")
                                      << QStringLiteral("Connect") << QStringLiteral("Close");
}

void TfrmReaderTest::textsByLanguage()
{
    QFETCH(int, language);
    Rig rig;
    devices::TfrmReader dialog(rig.reader, language);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Omnikey test"));
    QTEST(child<QLabel>(dialog, "lblInstruction")->text(), "instruction");
    QTEST(child<QPushButton>(dialog, "btnConnect")->text(), "button");
    QTEST(child<QPushButton>(dialog, "btnClose")->text(), "close");
}

void TfrmReaderTest::connectReadsTheCardAndHandsTheConnectionOver()
{
    Rig rig;
    // start() makes the first connection, so made holds one before the dialog exists.
    rig.reader.start();
    QCOMPARE(int(rig.made.size()), 1);
    devices::TfrmReader dialog(rig.reader, 1);
    // Showing the dialog takes the reader's connection away and makes a second one for the
    // dialog's list; made[1] is that one.
    dialog.show();
    // The main connection is freed; the dialog lists the readers of a fresh one.
    QCOMPARE(rig.reader.connection(), nullptr);
    QCOMPARE(int(rig.made.size()), 2);
    auto *list = child<QComboBox>(dialog, "cmbReader");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->currentIndex(), 0);

    FakeChipConnection *own = rig.made[1];
    // The card is placed directly rather than with insert(), so no cardInserted signal fires and
    // the only read comes from Connect.
    own->card = std::make_unique<devices::MemoryCardModel>(ChipImage().bytes(), std::array<std::uint8_t, 3>{});
    list->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>(dialog, "btnConnect"), Qt::LeftButton);
    QCOMPARE(own->chosen, 1);
    QVERIFY(own->watching);
    QCOMPARE(child<QLabel>(dialog, "lblStatus")->text(), QStringLiteral("Connected with card reader"));
    // QTRY because the success text follows the connected text only after events are processed.
    QTRY_COMPARE(child<QLabel>(dialog, "lblStatus")->text(), QStringLiteral("Chip card successfully read!"));
    QCOMPARE(own->sent.back(), std::string("FFB000003C"));

    // The main window's handlers now listen to the dialog's connection.
    QCOMPARE(rig.reader.connection(), own);
    // Dropping the connection first lets insert() act as a fresh insertion; lookups then holds
    // exactly one number, so the Connect read added none.
    own->disconnectCard();
    own->insert(ChipImage().block("ED", "001234", "000000", "000000", "220100", "0000").bytes());
    QCOMPARE(rig.host.lookups, QStringList{QStringLiteral("001234")});
}

void TfrmReaderTest::withoutACardTheConnectionIsHandedOverAsIs()
{
    Rig rig;
    // Without start() the dialog's connection is the first one made, and with no card Connect only
    // reports the chosen reader in Dutch (language 0).
    devices::TfrmReader dialog(rig.reader, 0);
    dialog.show();
    QTest::mouseClick(child<QPushButton>(dialog, "btnConnect"), Qt::LeftButton);
    QCOMPARE(child<QLabel>(dialog, "lblStatus")->text(), QStringLiteral("Verbonden met Virtual OMNIKEY CardMan 00 00"));
    // The handed-over connection is the newest one made, the same one the dialog listed.
    QCOMPARE(rig.reader.connection(), rig.made.back());
}

// Closed without "Connect": the terminal's own reader watches again, and a card is read.
void TfrmReaderTest::closedWithoutConnectingTheTerminalReadsCardsAgain()
{
    Rig rig;
    rig.reader.start();
    {
        devices::TfrmReader dialog(rig.reader, 1);
        dialog.show();
        QCOMPARE(rig.reader.connection(), nullptr);
        QTest::mouseClick(child<QPushButton>(dialog, "btnClose"), Qt::LeftButton);
    }
    // The reader no longer holds the connection it had before the dialog; it now holds the newest
    // one made, and that one is watching again.
    FakeChipConnection *now = rig.made.back();
    QCOMPARE(rig.reader.connection(), now);
    QVERIFY(now->watching);
    // insert() emits cardInserted on that connection, and the single lookup of 001234 shows the
    // terminal's reader handles it.
    now->insert(ChipImage().block("ED", "001234", "000000", "000000", "220100", "0000").bytes());
    QCOMPARE(rig.host.lookups, QStringList{QStringLiteral("001234")});
}

QTEST_MAIN(TfrmReaderTest)
#include "tst_TfrmReader.moc"
