// The receipt component: receipts printed to PDF files and read back, the hand-over of a
// booking, and the choice of the receipt printer.
#include "ModalDriver.h"
#include "UiTestSupport.h"

#include <Language.h>
#include <ReceiptFiles.h>
#include <ReceiptText.h>
#include <SettingsFile.h>
#include <TfrmThermalPrinter.h>
#include <dialogs/TPDialog.h>
#include <dialogs/TfrmSelectItem.h>
#include <frame/ModalResult.h>
#include <frame/TPFooterButtons.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

using namespace devices;
using devices::receipt_testing::FakeCatalog;
using framework::TPDialog;
using framework::testing::whenShown;
using terminal::testing::ProgramFolderFixture;
using terminal::testing::testScrambler;

namespace {

// Paper kinds of the data-driven print test. They map to paper widths 800, 2100 and 580, and A4
// also sets the component's A4 flag.
enum class Page { Normal, A4, Narrow };

// The fixed clock of every component, so the receipt date and the filled -datumtijd- are known
// beforehand.
const QDateTime kMoment(QDate(2024, 3, 5), QTime(14, 7, 9));

// A money booking of 2550 entered and 255 cents added to 1000, printed as € 25,50, € 10,00, € 2,55
// and € 12,55 in the expected lines.
BookingReceipt sampleBooking()
{
    BookingReceipt b;
    b.bookedAt = kMoment;
    b.cardNumber = 42;
    b.add = true;
    b.balanceIsMoney = true;
    b.oldBalance = 1000;
    b.enteredValue = 2550;
    b.bookedValue = 255;
    b.firstName = QStringLiteral("Jan");
    b.surname = QStringLiteral("Dijk");
    return b;
}

// Closes any printer dialog while it lives and remembers that one was shown.
class PickerGuard {
public:
    // Polls the top-level widgets every 5 ms and cancels each visible TfrmSelectItem. The timer
    // only fires while an event loop runs, such as the modal loop of a picker opened inside a
    // blocking call.
    PickerGuard()
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<framework::TfrmSelectItem *>(widget);
                if (dialog && dialog->isVisible()) {
                    m_shown = true;
                    dialog->done(framework::mrCancel);
                }
            }
        });
        m_timer.start(5);
    }
    // Whether a picker appeared at all; used to show that none was offered.
    bool shown() const { return m_shown; }

private:
    QTimer m_timer;
    bool m_shown = false;
};

} // namespace

// Each private slot is one test run by QtTest; init runs before every one, and the helpers build a
// fresh folder and component per test.
class ThermalPrinterTest : public QObject {
    Q_OBJECT

private:
    // A program folder with layout files and scrambled receipt flags (logo and amount on).
    void prepareFolder(ProgramFolderFixture &folder, const std::string &extraSettings = {})
    {
        // The receipt flags are stored scrambled with the same scrambler the component is given,
        // so the component reads both as "1".
        const protocol::Scrambler scrambler = testScrambler();
        folder.writeSettings("ProjectCode=123456\r\n" + extraSettings + "[Receipt]\r\nTicketlogo="
                             + scrambler.Scramble("1") + "\r\nShowAmount=" + scrambler.Scramble("1") + "\r\n");
        const ReceiptFiles files(terminal::ProgramFolder(folder.root()));
        // QVERIFY inside a helper only returns from the helper, so a failed step here does not
        // stop the calling test by itself.
        QVERIFY(QDir().mkpath(files.folder()));
        QVERIFY(writeLines(files.header(), {QStringLiteral("Tankstation De Linde")}));
        // The sub lines carry the placeholders that the printed receipt must show filled ("Pas:
        // 42", "Tijd: 05-03-2024 14:07:09").
        QVERIFY(writeLines(files.sub(), {QStringLiteral("Pas: -pasnummer-"), QStringLiteral("Tijd: -datumtijd-")}));
        QVERIFY(receipt_testing::testLogo().save(files.logo(), "BMP"));
    }

    // Builds the component from the folder with the given catalog, project, PrintCopies, A4 flag
    // and configured printer name, then pins its clock to kMoment.
    std::unique_ptr<TfrmThermalPrinter> makeComponent(const ProgramFolderFixture &folder,
                                                      std::shared_ptr<const PrinterCatalog> catalog,
                                                      std::string project = "123456", int copies = 1,
                                                      bool a4 = false, QString printerName = {})
    {
        ThermalPrinterSetup setup{terminal::ProgramFolder(folder.root()), testScrambler(), std::move(project),
                                  std::move(printerName), copies, a4, receipt_testing::euroFormatter()};
        auto component = std::make_unique<TfrmThermalPrinter>(std::move(setup), std::move(catalog));
        component->setClock([] { return kMoment; });
        return component;
    }

private slots:
    void initTestCase()
    {
        // The print system's client library is pointed at a socket that does not exist, so no
        // test reaches a real print server and the real printer list is empty.
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
            qputenv("CUPS_SERVER", QByteArray("/nonexistent/stampwise-tests/cupsd.sock"));
    }

    void init()
    {
        // Clears queued dialog answers and recorded dialog requests and sets Dutch again, so no
        // test sees answers, requests or a language left by another.
        TPDialog::clearNextAnswers();
        TPDialog::clearRecentRequests();
        terminal::setLanguageId(terminal::kDutch);
    }

    void printsEachLayoutInTwoLanguages_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected");
        // The English receipt text has no name line. The header, sub and footer lines stay Dutch
        // in both lists because they come from the layout files and the default footer, not from
        // the language.
        const QStringList dutch{QStringLiteral("Tankstation De Linde"), QStringLiteral("Naam : Jan Dijk"),
                                QStringLiteral("Pasnummer : 00042"), QStringLiteral("Bedrag: € 25,50"),
                                QStringLiteral("Oude saldo : € 10,00"), QStringLiteral("Bijgeboekt : € 2,55"),
                                QStringLiteral("Nieuw saldo : € 12,55"), QStringLiteral("Pas: 42"),
                                QStringLiteral("Tijd: 05-03-2024 14:07:09"), QStringLiteral("Bedankt en tot ziens")};
        const QStringList english{QStringLiteral("Tankstation De Linde"), QStringLiteral("Card number: 00042"),
                                  QStringLiteral("Amount: € 25,50"), QStringLiteral("Old balance: € 10,00"),
                                  QStringLiteral("Added : € 2,55"), QStringLiteral("New balance: € 12,55"),
                                  QStringLiteral("Pas: 42"), QStringLiteral("Tijd: 05-03-2024 14:07:09"),
                                  QStringLiteral("Bedankt en tot ziens")};
        // Six rows: each paper kind in Dutch and in English.
        for (const auto &[name, page] : {std::pair{"normal", Page::Normal}, std::pair{"A4", Page::A4},
                                         std::pair{"narrow", Page::Narrow}}) {
            QTest::addRow("%s, Dutch", name) << page << int(terminal::kDutch) << dutch;
            QTest::addRow("%s, English", name) << page << int(terminal::kEnglish) << english;
        }
    }

    void printsEachLayoutInTwoLanguages()
    {
        QFETCH(Page, page);
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        terminal::setLanguageId(language);
        ProgramFolderFixture folder;
        prepareFolder(folder);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("receipt.pdf"));

        // One copy, so exactly one receiptPrinted is expected.
        auto component = makeComponent(folder, std::make_shared<FakeCatalog>(), "123456", 1, page == Page::A4);
        ReceiptPrinterChoice choice{pdf};
        choice.paperWidth = page == Page::A4 ? 2100 : page == Page::Narrow ? 580 : 800;
        // A4 is printed at 150 dpi here, the rolls at 203.
        choice.resolution = page == Page::A4 ? 150 : 203;
        component->setReceiptPrinter(choice);
        QSignalSpy printed(component.get(), &TfrmThermalPrinter::receiptPrinted);
        component->handOverBooking(sampleBooking());
        // handOverBooking prints before it returns: the signal count is checked right after,
        // without waiting.
        QCOMPARE(printed.count(), 1);

        const QString text = receipt_testing::pdfText(pdf);
        // An empty result means nothing could be read from the file, as the message says.
        QVERIFY2(!text.isEmpty(), "pdftotext (poppler-utils) could not read the receipt");
        for (const QString &line : expected)
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" missing in:\n") + text));
        // The separator line is left out in A4 mode.
        QCOMPARE(text.contains(QStringLiteral("----------")), page != Page::A4);
        // One image on every paper kind, the logo that the Ticketlogo flag turns on.
        QCOMPARE(receipt_testing::pdfImageCount(pdf), 1);
    }

    void handOverClearsItemsAndPrintsEveryCopy()
    {
        ProgramFolderFixture folder;
        prepareFolder(folder);
        QTemporaryDir out;
        auto component = makeComponent(folder, std::make_shared<FakeCatalog>(), "123456", 0);
        component->setReceiptPrinter({out.filePath(QStringLiteral("r.pdf")), 800});
        QPushButton reprint;
        // The reprint button is handed over hidden; a hand-over must show it and label it " Bon
        // printen" in Dutch.
        component->setReprintButton(&reprint);
        reprint.hide();
        QSignalSpy printed(component.get(), &TfrmThermalPrinter::receiptPrinted);
        // printStarted fires once for each copy, just as receiptPrinted does.
        QSignalSpy started(component.get(), &TfrmThermalPrinter::printStarted);

        // The sample items of the form are printed until a booking clears them.
        QVERIFY(!component->content().memoContent.isEmpty());
        component->handOverBooking(sampleBooking());
        QCOMPARE(printed.count(), 2); // PrintCopies 0, project not beginning with 9
        QCOMPARE(started.count(), 2);
        // After a booking the items, prices, counts, VAT rates, payment flag and note are cleared
        // and the payment type is set to chip card.
        const ReceiptContent c = component->content();
        QVERIFY(c.memoContent.isEmpty() && c.memoPrice.isEmpty() && c.memoNbr.isEmpty() && c.memoVAT.isEmpty());
        QVERIFY(!c.cbPayment);
        QCOMPARE(c.rgPaymentType, kPaymentChipCard);
        QVERIFY(c.edtNote.isEmpty());
        QCOMPARE(component->cardNumber(), 42LL);
        // The component holds the exact text that receiptText builds for the current language and
        // the ShowAmount flag read from the settings.
        QCOMPARE(component->receiptText(),
                 receiptText(sampleBooking(), {"123456", terminal::kDutch, true}, receipt_testing::euroFormatter()));
        QVERIFY(!reprint.isHidden());
        QCOMPARE(reprint.text(), QStringLiteral(" Bon printen"));
        // A reprint prints a single receipt, not the two copies of the hand-over: the count goes
        // from 2 to 3.
        reprint.click();
        QCOMPARE(printed.count(), 3);
    }

    // For project 900405 the note of a subtraction stays in the form and prints as the reference
    // next to the relabelled lines; an addition clears the note again.
    void project900405KeepsTheNoteOfASubtraction()
    {
        ProgramFolderFixture folder;
        prepareFolder(folder);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("r.pdf"));
        auto component = makeComponent(folder, std::make_shared<FakeCatalog>(), "900405", 0);
        component->setReceiptPrinter({pdf, 800});
        QSignalSpy printed(component.get(), &TfrmThermalPrinter::receiptPrinted);
        BookingReceipt b = sampleBooking();
        b.add = false;
        b.balanceIsMoney = false;
        // A points subtraction of 12, so the relabelled line reads "Shells : -12".
        b.bookedValue = 12;
        b.note = QStringLiteral("bon 7731 pomp 4");
        component->handOverBooking(b);
        QCOMPARE(printed.count(), 1); // project beginning with 9
        QCOMPARE(component->content().edtNote, b.note);
        const QString text = receipt_testing::pdfText(pdf);
        QVERIFY2(text.contains(QStringLiteral("Shells : -12")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Kaartnummer : 00042")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Referentie : bon 7731 pomp 4")), qPrintable(text));

        b.add = true;
        component->handOverBooking(b);
        QVERIFY(component->content().edtNote.isEmpty());
    }

    // The target folder does not exist, so writing fails: nothing is emitted and no dialog request
    // is recorded. A later PrintReceipt to a writable file prints one receipt, even with
    // PrintCopies 2.
    void failingPrintDropsTheReceiptSilently()
    {
        ProgramFolderFixture folder;
        prepareFolder(folder);
        auto component = makeComponent(folder, std::make_shared<FakeCatalog>(), "123456", 2);
        component->setReceiptPrinter({QStringLiteral("/nonexistent/stampwise/receipt.pdf"), 800});
        QSignalSpy printed(component.get(), &TfrmThermalPrinter::receiptPrinted);
        component->handOverBooking(sampleBooking());
        QCOMPARE(printed.count(), 0);
        QVERIFY(TPDialog::recentRequests().isEmpty());

        // The next receipt prints again once the printer is back.
        QTemporaryDir out;
        component->setReceiptPrinter({out.filePath(QStringLiteral("r.pdf")), 800});
        component->PrintReceipt();
        QCOMPARE(printed.count(), 1);
    }

    // Receipt files end as owner read/write only (0600), both when created new and when a 0644
    // file was already there. Each PrintReceipt prints one receipt, two in all.
    void receiptFilesAreOwnerOnly()
    {
        ProgramFolderFixture folder;
        prepareFolder(folder);
        QTemporaryDir out;
        auto component = makeComponent(folder, std::make_shared<FakeCatalog>(), "123456", 2);
        QSignalSpy printed(component.get(), &TfrmThermalPrinter::receiptPrinted);
        // A new file, and one an older version left readable by everyone.
        const QString fresh = out.filePath(QStringLiteral("new.pdf"));
        const QString earlier = out.filePath(QStringLiteral("earlier.pdf"));
        // Creates the empty file so its mode can be widened before printing over it.
        QFile(earlier).open(QIODevice::WriteOnly);
        std::filesystem::permissions(earlier.toStdString(), std::filesystem::perms(0644));
        for (const QString &pdf : {fresh, earlier}) {
            component->setReceiptPrinter({pdf, 800});
            component->PrintReceipt();
            QVERIFY2(!receipt_testing::pdfText(pdf).isEmpty(), qPrintable(pdf));
            QCOMPARE(std::filesystem::status(pdf.toStdString()).permissions(), std::filesystem::perms(0600));
        }
        QCOMPARE(printed.count(), 2);
    }

    void aPathIsAPdfFileOnlyBehindTheDemonstrationSwitch()
    {
        // A delivered terminal: a printer= line holding a path names no printer and writes no file.
        ProgramFolderFixture folder;
        prepareFolder(folder);
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("r.pdf"));
        auto component = makeComponent(folder, std::make_shared<FakeCatalog>(), "123456", 1);
        QSignalSpy printed(component.get(), &TfrmThermalPrinter::receiptPrinted);
        // The switch comes from the test environment and is put back before any check. A failing
        // QCOMPARE returns at once and would otherwise leave the remaining tests without it.
        const QByteArray demonstration = qgetenv(kReceiptPdfSwitch);
        qunsetenv(kReceiptPdfSwitch);
        component->setReceiptPrinter({pdf, 800});
        component->handOverBooking(sampleBooking());
        qputenv(kReceiptPdfSwitch, demonstration);
        QCOMPARE(printed.count(), 0);
        // Without the switch the path matches no printer in the empty catalog, so nothing prints
        // and no file appears.
        QVERIFY(!QFile::exists(pdf));

        // With the switch (demonstrations, tests) the same name is the PDF file.
        component->setReceiptPrinter({pdf, 800});
        component->PrintReceipt();
        QCOMPARE(printed.count(), 1);
        QVERIFY(QFile::exists(pdf));
    }

    // With an empty catalog, SelectReceiptPrinter returns false after a single message, answered
    // OK beforehand through setNextAnswer; PickerGuard shows no picker was opened.
    void noPrinterInstalledSaysSoAndKeepsWorking()
    {
        ProgramFolderFixture folder;
        prepareFolder(folder);
        PickerGuard guard;
        TPDialog::setNextAnswer(framework::mrOk);
        auto component = makeComponent(folder, std::make_shared<FakeCatalog>());
        QVERIFY(!component->SelectReceiptPrinter());
        QVERIFY(!component->hasReceiptPrinter());
        const auto requests = TPDialog::recentRequests();
        QCOMPARE(requests.size(), qsizetype(1));
        // The text matches noPrinterMessage for Dutch, the language that init sets.
        QCOMPARE(requests.last().text, noPrinterMessage(terminal::kDutch));
        QVERIFY(requests.last().text.contains(QStringLiteral("geen printer")));
        QVERIFY(!guard.shown());

        // Printing without a printer does nothing and does not fail.
        QSignalSpy printed(component.get(), &TfrmThermalPrinter::receiptPrinted);
        QSignalSpy started(component.get(), &TfrmThermalPrinter::printStarted);
        // Without a printer neither handOverBooking nor PrintReceipt emits printStarted or
        // receiptPrinted.
        component->handOverBooking(sampleBooking());
        component->PrintReceipt();
        QCOMPARE(printed.count(), 0);
        QCOMPARE(started.count(), 0);
    }

    // A null catalog leads to the same single no-printer message, even with "Receipt 80"
    // configured.
    void printSystemWithoutServerCountsAsNoPrinter()
    {
        ProgramFolderFixture folder;
        prepareFolder(folder);
        TPDialog::setNextAnswer(framework::mrOk);
        auto component = makeComponent(folder, nullptr, "123456", 1, false, QStringLiteral("Receipt 80"));
        QVERIFY(!component->SelectReceiptPrinter());
        QCOMPARE(TPDialog::recentRequests().size(), qsizetype(1));
    }

    // The configured "receipt-80" matches the listed "Receipt-80" despite the case difference. The
    // catalog's name and paper width 800 are taken, the combo box lists both printers with this
    // one selected, and no dialog is requested.
    void configuredPrinterIsTakenWithoutADialog()
    {
        ProgramFolderFixture folder;
        prepareFolder(folder);
        auto catalog = std::make_shared<FakeCatalog>(
            std::vector<std::pair<QString, int>>{{QStringLiteral("Kitchen"), 2100},
                                                 {QStringLiteral("Receipt-80"), 800}});
        auto component = makeComponent(folder, catalog, "123456", 1, false, QStringLiteral("receipt-80"));
        QVERIFY(component->SelectReceiptPrinter());
        QCOMPARE(component->receiptPrinter().name, QStringLiteral("Receipt-80"));
        QCOMPARE(component->paperWidth(), 800);
        auto *printers = component->findChild<QComboBox *>(QStringLiteral("cboprinters"));
        QVERIFY(printers);
        QCOMPARE(printers->count(), 2);
        QCOMPARE(printers->currentText(), QStringLiteral("Receipt-80"));
        QVERIFY(TPDialog::recentRequests().isEmpty());
    }

    // The configured "Gone" is not in the catalog, so the picker opens. The callback records its
    // texts, checks that OK is disabled before a row is chosen, picks row 1 ("Receipt-80") and
    // confirms.
    void stalePrinterIsReplacedByThePickedOne()
    {
        ProgramFolderFixture folder;
        prepareFolder(folder, "printer=Gone\r\n");
        auto catalog = std::make_shared<FakeCatalog>(
            std::vector<std::pair<QString, int>>{{QStringLiteral("Kitchen"), 2100}, {QStringLiteral("Receipt-80"), 0}});
        QString caption, label, cancel;
        bool okEnabledBeforeChoice = true;
        whenShown<framework::TfrmSelectItem>([&](framework::TfrmSelectItem *dialog) {
            caption = dialog->caption();
            label = dialog->findChild<QLabel *>(QStringLiteral("lblItems"))->text();
            cancel = dialog->footer()->btnCancelCaption();
            okEnabledBeforeChoice = dialog->footer()->button(framework::FooterButton::Ok)->isEnabled();
            dialog->list()->setCurrentIndex(1);
            dialog->footer()->press(framework::FooterButton::Ok);
        });
        auto component = makeComponent(folder, catalog, "123456", 1, false, QStringLiteral("Gone"));
        QVERIFY(component->SelectReceiptPrinter());
        QCOMPARE(caption, QStringLiteral("Selectie printer"));
        QCOMPARE(label, QStringLiteral("Printer"));
        QCOMPARE(cancel, QStringLiteral("Annuleren"));
        QVERIFY(!okEnabledBeforeChoice);
        QCOMPARE(component->receiptPrinter().name, QStringLiteral("Receipt-80"));
        QCOMPARE(component->paperWidth(), 0); // no device settings: narrow paper

        // The choice is stored as printer=Receipt-80, and the stale name no longer appears
        // anywhere in the settings file.
        const terminal::SettingsFile file(folder.settingsPath());
        QCOMPARE(file.keyValue("printer"), std::optional<std::string>("Receipt-80"));
        QVERIFY(folder.readSettings().find("Gone") == std::string::npos);

        // The next start finds the stored printer without asking.
        auto next = makeComponent(folder, catalog, "123456", 1, false,
                                  QString::fromStdString(file.keyValue("printer").value_or("")));
        QVERIFY(next->SelectReceiptPrinter());
        QCOMPARE(next->receiptPrinter().name, QStringLiteral("Receipt-80"));
    }

    // In French the picker keeps its own caption. Cancelling it leaves no printer and writes no
    // printer key.
    void cancelledPickerLeavesReceiptsOff()
    {
        ProgramFolderFixture folder;
        prepareFolder(folder);
        terminal::setLanguageId(terminal::kFrench);
        auto catalog =
            std::make_shared<FakeCatalog>(std::vector<std::pair<QString, int>>{{QStringLiteral("Kitchen"), 2100}});
        QString caption;
        whenShown<framework::TfrmSelectItem>([&caption](framework::TfrmSelectItem *dialog) {
            caption = dialog->caption();
            dialog->footer()->press(framework::FooterButton::Cancel);
        });
        auto component = makeComponent(folder, catalog);
        QVERIFY(!component->SelectReceiptPrinter());
        QVERIFY(!component->hasReceiptPrinter());
        QCOMPARE(caption, QStringLiteral("Select item")); // languages without captions keep the dialog's own
        QVERIFY(!terminal::SettingsFile(folder.settingsPath()).keyValue("printer"));
    }

    // Without layout files: empty header and sub, the default Dutch footer, logo and VAT off, and
    // no logo image. After prepareFolder a new component reads the header, both sub lines, the
    // scrambled logo flag and the 120 × 40 test logo; constructing it does not show it.
    void componentLoadsLayoutFilesAndFlags()
    {
        ProgramFolderFixture folder;
        auto component = makeComponent(folder, std::make_shared<FakeCatalog>());
        ReceiptContent c = component->content();
        QVERIFY(c.memoHeader.isEmpty());
        QVERIFY(c.memoSub.isEmpty());
        QCOMPARE(c.memoFooter, QStringList{QStringLiteral("Bedankt en tot ziens")});
        QVERIFY(!c.printLogo && !c.cbVAT);
        QVERIFY(component->logo().isNull());

        prepareFolder(folder);
        component = makeComponent(folder, std::make_shared<FakeCatalog>());
        c = component->content();
        QCOMPARE(c.memoHeader, QStringList{QStringLiteral("Tankstation De Linde")});
        QCOMPARE(c.memoSub.size(), qsizetype(2));
        QVERIFY(c.printLogo);
        QCOMPARE(component->logo().size(), QSize(120, 40));
        QVERIFY(!component->isVisible());
    }
};

// QTEST_MAIN creates the application object that the widgets and dialogs need, then runs the
// private slots; the moc include is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(ThermalPrinterTest)
#include "ThermalPrinterTest.moc"
