// The card printing component: cards and the customer scan printed to PDF files and read back,
// the main window's print flow around the default printer, the settings window, and the main
// window's print buttons and customer print-out (CardPrintingControl).
#include "ModalDriver.h"
#include "UiTestSupport.h"

#include <CardPrintingControl.h>
#include <DefaultPrinter.h>
#include <SettingsFile.h>
#include <TfrmPrinter.h>
#include <dialogs/TPDialog.h>
#include <dialogs/TfrmSelectItem.h>
#include <frame/ModalResult.h>
#include <frame/TPFooterButtons.h>

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace devices;
using devices::receipt_testing::FakeCatalog;
using framework::TPDialog;
using framework::testing::whenShown;
using terminal::testing::ProgramFolderFixture;

namespace {

// Stores each command's arguments joined by spaces instead of running it, and always reports exit
// code 0; a default-printer switch shows up as "-d <printer>".
class RecordingRunner final : public CommandRunner {
public:
    int run(const ProcessCommand &command) override
    {
        commands.append(command.arguments.join(QLatin1Char(' ')));
        return 0;
    }
    QStringList commands;
};

// Words of a PDF page with their boxes in points, as pdftotext -bbox reads them.
struct PdfWord {
    QString text;
    QPointF topLeft;
};

// Waits up to 30 seconds; a failure or nonzero exit gives an empty list, so later checks fail as
// "not on the page".
QList<PdfWord> pdfWords(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    // Only xMin, yMin and the word text are captured; the right and bottom edges are matched but
    // dropped.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="[\d.]+" yMax="[\d.]+">([^<]*)</word>)re"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(3), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble())});
    }
    return words;
}

// A place in printer units of 300 dpi, in points.
QPointF points(QPoint printerUnits)
{
    // 72/300 = 0.24 points per printer unit, e.g. 295 units → 70.8 points.
    return QPointF(printerUnits) * 72.0 / 300.0;
}

} // namespace

class CardPrinterTest : public QObject {
    Q_OBJECT

private:
    // The printer names in these tests are file paths, so each page lands in a PDF file the test
    // reads back.
    QString pdfPath(const ProgramFolderFixture &folder) const { return folder.root() + QStringLiteral("/card.pdf"); }

    std::unique_ptr<TfrmPrinter> makePrinter(const ProgramFolderFixture &folder, std::string project,
                                             QString printerName, const std::string &layout = {}, int language = 0)
    {
        folder.writeSettings("ProjectCode=" + project + "\r\nprinter=" + printerName.toStdString() + "\r\n" + layout);
        // The catalog's two names are the ones the project rule's default-printer switches select,
        // as the recorded "-d" commands show.
        auto catalog = std::make_shared<FakeCatalog>(std::vector<std::pair<QString, int>>{
            {QStringLiteral("HP Color Laserjet 6030"), 2100}, {QStringLiteral("Zebra ZXP Series 1 USB Card Printer"), 860}});
        auto printer = std::make_unique<TfrmPrinter>(
            CardPrinterSetup{terminal::ProgramFolder(folder.root()), std::move(project), printerName, language}, catalog);
        // The runner is shared with the fixture, so a test can read the commands the component
        // ran.
        printer->setCommandRunner(m_runner);
        return printer;
    }

    // The word's top left lies at the expected place, within the font's own leading.
    static void verifyAt(const QList<PdfWord> &words, const QString &text, QPoint printerUnits)
    {
        const auto it = std::find_if(words.begin(), words.end(), [&text](const PdfWord &w) { return w.text == text; });
        QVERIFY2(it != words.end(), qPrintable(text + QStringLiteral(" is not on the page")));
        const QPointF expected = points(printerUnits);
        // The tolerances are 1.5 points across and 3 points down, the extra height allowing for
        // the font's leading above the glyphs.
        QVERIFY2(qAbs(it->topLeft.x() - expected.x()) < 1.5 && qAbs(it->topLeft.y() - expected.y()) < 3.0,
                 qPrintable(QStringLiteral("%1 at %2,%3, expected %4,%5")
                                .arg(text)
                                .arg(it->topLeft.x())
                                .arg(it->topLeft.y())
                                .arg(expected.x())
                                .arg(expected.y())));
    }

    // The main window's side: a footer with two buttons and a customer panel with its print button.
    struct WindowParts {
        // Members initialise in declaration order, so window must come first for the other widgets
        // to get their parents; the footer then holds switchCardType, next and a stretch.
        QWidget window;
        QWidget *footer = new QWidget(&window);
        QHBoxLayout *footerLayout = new QHBoxLayout(footer);
        QWidget *switchCardType = new QWidget(footer);
        QWidget *next = new QWidget(footer);
        QWidget *customerPanel = new QWidget(&window);
        QWidget *printCustomer = new QWidget(customerPanel);
        int holderReads = 0;

        WindowParts()
        {
            footerLayout->addWidget(switchCardType);
            footerLayout->addWidget(next);
            footerLayout->addStretch();
            // The object name is set before the control is built; the layout test later checks
            // that the control gave this button a tooltip.
            printCustomer->setObjectName(QStringLiteral("btnPrintCustomer"));
        }
    };

    std::unique_ptr<CardPrintingControl> makeControl(const ProgramFolderFixture &folder, WindowParts &parts,
                                                     terminal::TerminalSettings &settings, QStringList installed)
    {
        folder.writeSettings("ProjectCode=" + settings.ProjectCode + "\r\nprinter=" + settings.printer.toStdString()
                             + "\r\n");
        std::vector<std::pair<QString, int>> printers;
        // Every installed printer gets the same number, 2100.
        for (const QString &name : installed)
            printers.emplace_back(name, 2100);
        auto control = std::make_unique<CardPrintingControl>(
            settings, CardPrintingHost{terminal::ProgramFolder(folder.root()), std::make_shared<FakeCatalog>(printers),
                                       m_runner, &parts.window, parts.customerPanel, [&parts] {
                                           // Counts each read of the holder, so tests can see
                                           // whether the print button went as far as reading the
                                           // holder.
                                           ++parts.holderReads;
                                           return HolderCardData{{QStringLiteral("Jan"), QStringLiteral("J."), {},
                                                                  QStringLiteral("Jansen"), 1},
                                                                 QStringLiteral("REF"), {}};
                                       }});
        // Building puts the control's buttons into the footer beside switchCardType.
        control->build(parts.footer, parts.switchCardType);
        return control;
    }

    std::shared_ptr<RecordingRunner> m_runner;

private slots:
    void init()
    {
        // Runs before each test: a fresh runner, and no queued dialog answers or logged requests,
        // so the counts start at zero.
        m_runner = std::make_shared<RecordingRunner>();
        TPDialog::clearNextAnswers();
        TPDialog::clearRecentRequests();
    }

    void printsTheNameWhereTheLayoutPutsIt()
    {
        ProgramFolderFixture folder;
        // Left at margin 20 puts the preview left at 30, so "Jansen" is expected at (3·30 − 5,
        // 3·100 − 20) = (85, 280) printer units.
        const auto printer = makePrinter(folder, "123456", pdfPath(folder),
                                         "[Font]\r\nSize=10\r\n[Text]\r\nAlign=Left\r\nMarge=20\r\nPosY=100\r\n");
        QVERIFY(printer->cardPrinterFound());
        QSignalSpy printed(printer.get(), &TfrmPrinter::printed);
        printer->PrintCard(QStringLiteral("Jansen"), QStringLiteral("Firma"));
        QCOMPARE(printed.count(), 1);

        const QList<PdfWord> words = pdfWords(pdfPath(folder));
        verifyAt(words, QStringLiteral("Jansen"), {3 * 30 - 5, 3 * 100 - 20});
        QVERIFY2(std::none_of(words.begin(), words.end(), [](const PdfWord &w) { return w.text == QLatin1String("Firma"); }),
                 "only project 130411 prints the second line");
        // The written card file must not be readable by group or others.
        QCOMPARE(QFileInfo(pdfPath(folder)).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    void projectPrintsBothLinesAtItsPlaces()
    {
        ProgramFolderFixture folder;
        // Right alignment and PosY 150 are ignored by this project: both lines go to x 90, at y 33
        // and 65.
        const auto printer = makePrinter(folder, "130411", pdfPath(folder), "[Text]\r\nAlign=Right\r\nPosY=150\r\n");
        printer->PrintCard(QStringLiteral("Jansen"), QStringLiteral("REF-7"));
        const QList<PdfWord> words = pdfWords(pdfPath(folder));
        verifyAt(words, QStringLiteral("Jansen"), {3 * 90 - 5, 3 * 33 - 20});
        verifyAt(words, QStringLiteral("REF-7"), {3 * 90 - 5, 3 * 65 - 20});
    }

    void project130111PrintsTheNameAtItsOwnTop_data()
    {
        QTest::addColumn<QByteArray>("layout");
        QTest::addColumn<int>("top");
        // The expected tops match the print plan test: 90, 94 and 120.
        QTest::newRow("no PosY") << QByteArray() << 90;
        QTest::newRow("PosY not a number") << QByteArray("[Text]\r\nPosY=abc\r\n") << 94;
        QTest::newRow("PosY") << QByteArray("[Text]\r\nPosY=120\r\n") << 120;
    }

    void project130111PrintsTheNameAtItsOwnTop()
    {
        QFETCH(QByteArray, layout);
        QFETCH(int, top);
        ProgramFolderFixture folder;
        const auto printer = makePrinter(folder, "130111", pdfPath(folder), layout.toStdString());
        printer->PrintCard(QStringLiteral("Jansen"), {});
        const QList<PdfWord> words = pdfWords(pdfPath(folder));
        const auto it = std::find_if(words.begin(), words.end(), [](const PdfWord &w) { return w.text == QLatin1String("Jansen"); });
        QVERIFY(it != words.end());
        // Only the top is checked, because the centred left depends on the real font's width.
        const double expected = points({0, 3 * top - 20}).y();
        QVERIFY2(qAbs(it->topLeft.y() - expected) < 3.0, qPrintable(QStringLiteral("at %1, expected %2").arg(it->topLeft.y()).arg(expected)));
    }

    void aCardPrintsAsTheSavedPreviewShowsIt()
    {
        ProgramFolderFixture folder;
        // A left-aligned label placed at 60 by an earlier save: the margin follows it.
        const auto printer = makePrinter(folder, "123456", pdfPath(folder),
                                         "[Text]\r\nAlign=Left\r\nMarge=20\r\nPosX=60\r\nPosY=100\r\n");
        // The old file is removed first, so each check reads the page this print wrote.
        const auto printsAt = [&](int left) {
            QFile::remove(pdfPath(folder));
            printer->PrintCard(QStringLiteral("Jansen"), {});
            verifyAt(pdfWords(pdfPath(folder)), QStringLiteral("Jansen"), {3 * left - 5, 3 * 100 - 20});
        };
        const auto settings = [&](const std::function<void(TfrmPrinter *)> &change, framework::FooterButton button) {
            // The handler is registered before the modal window opens and runs once it is shown,
            // then closes it with the given footer button.
            whenShown<TfrmPrinter>([&change, button](TfrmPrinter *window) {
                change(window);
                window->footer()->press(button);
            });
            printer->showSettings();
        };
        // A saved PosX of 60 wins over margin + 10 = 30.
        printsAt(60);

        // Two nudges to the right, saved: the card moves with the preview.
        settings([](TfrmPrinter *window) {
            window->findChild<QPushButton *>(QStringLiteral("btnRight"))->click();
            window->findChild<QPushButton *>(QStringLiteral("btnRight"))->click();
        }, framework::FooterButton::Ok);
        // Each nudge moves the label one preview pixel, so two right give 62.
        printsAt(62);

        // Changes left with Cancel do not reach the next card.
        settings([](TfrmPrinter *window) {
            window->findChild<QRadioButton *>(QStringLiteral("rbRight"))->click();
            window->findChild<QPushButton *>(QStringLiteral("btnDown"))->click();
        }, framework::FooterButton::Cancel);
        // Right alignment and a nudge down, left with Cancel, still print at 62 and top 100.
        printsAt(62);
    }

    void holderCardSwitchesTheDefaultPrinterAroundIt()
    {
        ProgramFolderFixture folder;
        // The card printer is not installed and no printer is chosen: no card, but the office
        // printer is the default again afterwards.
        const auto printer = makePrinter(folder, "130411", QStringLiteral("Missing printer"));
        QVERIFY(!printer->cardPrinterFound());
        int asked = 0;
        const CardHolderName holder{QStringLiteral("Jan"), QStringLiteral("J."), {}, QStringLiteral("Dijk"), 1};
        printer->printHolderCard(holder, QStringLiteral("REF"), QStringLiteral("extra"), [&asked] {
            ++asked;
            return std::optional<QString>();
        });
        // Asked exactly once; the card printer becomes the default first and the office printer
        // after, though no card was printed.
        QCOMPARE(asked, 1);
        QCOMPARE(m_runner->commands, (QStringList{QStringLiteral("-d Zebra ZXP Series 1 USB Card Printer"),
                                                  QStringLiteral("-d HP Color Laserjet 6030")}));

        // A holder without a name prints nothing and leaves the default printer alone.
        m_runner->commands.clear();
        // An empty holder gives an empty name, which stops before any command is run.
        printer->printHolderCard({}, QStringLiteral("REF"), {}, [] { return std::optional<QString>(); });
        QVERIFY(m_runner->commands.isEmpty());
    }

    void holderCardOnTheChosenPrinterWithTheFirstExtraField()
    {
        ProgramFolderFixture folder;
        // Namedisplay=4 reads as mode 3, so the holder, gender 2, is printed with the Dutch
        // salutation in language 0.
        const auto printer = makePrinter(folder, "123456", QStringLiteral("Missing printer"), "Namedisplay=4\r\n");
        QSignalSpy printed(printer.get(), &TfrmPrinter::printed);
        const CardHolderName holder{QStringLiteral("Anna"), QStringLiteral("A."), QStringLiteral("de"),
                                    QStringLiteral("Vries"), 2};
        const QString file = pdfPath(folder);
        printer->printHolderCard(holder, QStringLiteral("REF"), QStringLiteral("Extra"),
                                 [&file] { return std::optional<QString>(file); });
        QCOMPARE(printed.count(), 1);
        // Project 123456 switches no default printer, so no command is run.
        QVERIFY(m_runner->commands.isEmpty());
        // The preview label shows the first extra field as the second line, although this project
        // prints only the name.
        QCOMPARE(printer->findChild<QLabel *>(QStringLiteral("lblCompany"))->text(), QStringLiteral("Extra"));
        QVERIFY(receipt_testing::pdfText(file).contains(QStringLiteral("Mevrouw A. de Vries")));
    }

    void customerScanPrintsTheMomentAndThePanel()
    {
        ProgramFolderFixture folder;
        const auto printer = makePrinter(folder, "140107", pdfPath(folder));
        // A fixed clock makes the scanned time on the page known: 14:07:09.
        printer->setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)); });
        QWidget panel;
        panel.resize(200, 120);
        auto *label = new QLabel(QStringLiteral("Klant"), &panel);
        label->move(10, 10);
        printer->PrintCustomerData(&panel, pdfPath(folder));
        const QString text = receipt_testing::pdfText(pdfPath(folder));
        QVERIFY2(text.contains(QStringLiteral("Gescand op:")) && text.contains(QStringLiteral("14:07:09")), qPrintable(text));
        // The panel's grab appears as the page's single image.
        QCOMPARE(receipt_testing::pdfImageCount(pdfPath(folder)), 1);
    }

    void printErrorIsShown()
    {
        ProgramFolderFixture folder;
        // A file in a folder that does not exist cannot be written.
        const auto printer = makePrinter(folder, "123456", folder.root() + QStringLiteral("/missing/card.pdf"));
        // The answer is queued before the failure's message dialog, so the test does not wait on
        // it.
        TPDialog::setNextAnswer(framework::mrOk);
        QSignalSpy printed(printer.get(), &TfrmPrinter::printed);
        printer->PrintCard(QStringLiteral("Jansen"), {});
        QCOMPARE(printed.count(), 0);
        QCOMPARE(TPDialog::recentRequests().size(), 1);
    }

    void printButtonsSitBesideTheSwitchForACardPrinter_data()
    {
        QTest::addColumn<bool>("hasCardPrinter");
        QTest::newRow("card printer") << true;
        QTest::newRow("none") << false;
    }

    void printButtonsSitBesideTheSwitchForACardPrinter()
    {
        QFETCH(bool, hasCardPrinter);
        ProgramFolderFixture folder;
        WindowParts parts;
        terminal::TerminalSettings settings;
        settings.ProjectCode = "123456";
        settings.printer = pdfPath(folder);
        settings.hascardprinter = hasCardPrinter;
        const auto control = makeControl(folder, parts, settings, {});
        auto *layout = parts.footerLayout;
        auto *printerSettings = parts.footer->findChild<QToolButton *>(QStringLiteral("btnPrinterSettings"));
        auto *print = parts.footer->findChild<QToolButton *>(QStringLiteral("btnPrint"));
        // The footer order must be: switch, settings button, print button, then next.
        QCOMPARE(layout->indexOf(printerSettings), layout->indexOf(parts.switchCardType) + 1);
        QCOMPARE(layout->indexOf(print), layout->indexOf(parts.switchCardType) + 2);
        QCOMPARE(layout->indexOf(parts.next), layout->indexOf(parts.switchCardType) + 3);
        QCOMPARE(print->text(), QStringLiteral("Naam op pas drukken"));
        QVERIFY(!parts.printCustomer->toolTip().isEmpty());
        // Both buttons exist either way but are visible only with a card printer.
        QCOMPARE(print->isVisibleTo(parts.footer), hasCardPrinter);
        QCOMPARE(printerSettings->isVisibleTo(parts.footer), hasCardPrinter);

        // The holder's card prints only while the customer panel shows, and only with a card printer.
        parts.customerPanel->hide();
        print->click();
        QCOMPARE(parts.holderReads, 0);
        parts.customerPanel->show();
        print->click();
        QCOMPARE(parts.holderReads, hasCardPrinter ? 1 : 0);
        // A card file appears only when the holder was read and printed.
        QCOMPARE(QFile::exists(pdfPath(folder)), hasCardPrinter);
    }

    void customerPrintOutGoesToTheChosenPrinterWithoutACardPrinter()
    {
        ProgramFolderFixture folder;
        WindowParts parts;
        parts.customerPanel->resize(200, 120);
        terminal::TerminalSettings settings;
        settings.ProjectCode = "123456";
        settings.printer = QStringLiteral("Zebra ZXP Series 1 USB Card Printer"); // not installed
        // The card printer is not installed; the second installed entry, index 1 in the selection
        // list, is the PDF path.
        const auto control = makeControl(folder, parts, settings, {QStringLiteral("HP"), pdfPath(folder)});
        bool picked = false;
        whenShown<framework::TfrmSelectItem>([&picked](framework::TfrmSelectItem *dialog) {
            picked = true;
            // Chooses the second entry and confirms with Ok, as a user would.
            dialog->list()->setCurrentIndex(1);
            dialog->footer()->press(framework::FooterButton::Ok);
        });
        control->printCustomerData();
        QVERIFY(picked);
        QVERIFY(receipt_testing::pdfText(pdfPath(folder)).contains(QStringLiteral("Gescand op:")));

        // The chosen printer stays for the next print-out: no second choice.
        QFile::remove(pdfPath(folder));
        control->printCustomerData();
        QVERIFY(QFile::exists(pdfPath(folder)));
    }

    void customerPrintOutHasItsOwnPrinterBesideTheCardPrinter()
    {
        ProgramFolderFixture folder;
        WindowParts parts;
        parts.customerPanel->resize(200, 120);
        terminal::TerminalSettings settings;
        settings.ProjectCode = "123456";
        settings.hascardprinter = true;
        // This path is listed as installed, so it counts as the card printer.
        settings.printer = folder.root() + QStringLiteral("/plastic.pdf"); // the installed card printer
        const QString office = folder.root() + QStringLiteral("/office.pdf");
        const auto control = makeControl(folder, parts, settings, {settings.printer, office});
        QVERIFY(control->component().cardPrinterFound());
        int asked = 0;
        whenShown<framework::TfrmSelectItem>([&asked](framework::TfrmSelectItem *dialog) {
            ++asked;
            // Index 1 is the office file; the customer print-out still asks even with a card
            // printer found.
            dialog->list()->setCurrentIndex(1);
            dialog->footer()->press(framework::FooterButton::Ok);
        });
        control->printCustomerData();
        QCOMPARE(asked, 1);
        QVERIFY(receipt_testing::pdfText(office).contains(QStringLiteral("Gescand op:")));
        // Nothing went to the card printer's file.
        QVERIFY(!QFile::exists(settings.printer));
        // The choice is stored under its own officeprinter key.
        QVERIFY(folder.readSettings().find("officeprinter=" + office.toStdString()) != std::string::npos);
        QVERIFY2(folder.readSettings().find("printer=" + settings.printer.toStdString()) != std::string::npos,
                 "the card printer stays the card printer");
    }

    void customerPrintOutWithoutAnyPrinterSaysSo()
    {
        ProgramFolderFixture folder;
        WindowParts parts;
        terminal::TerminalSettings settings;
        settings.ProjectCode = "123456";
        settings.printer = QStringLiteral("Zebra ZXP Series 1 USB Card Printer");
        const auto control = makeControl(folder, parts, settings, {});
        // With nothing installed, one message is expected, answered in advance; no file is
        // written.
        TPDialog::setNextAnswer(framework::mrOk);
        control->printCustomerData();
        QCOMPARE(TPDialog::recentRequests().size(), 1);
        QVERIFY(!QFile::exists(pdfPath(folder)));
    }

    void settingsWindowDragsAndSavesTheLayout()
    {
        ProgramFolderFixture folder;
        // The label starts at (120, 80) from PosX and PosY.
        const auto printer = makePrinter(folder, "123456", pdfPath(folder), "[Text]\r\nPosX=120\r\nPosY=80\r\n");
        QCOMPARE(printer->caption(), QStringLiteral("Print instellingen"));
        QCOMPARE(printer->findChild<QGroupBox *>(QStringLiteral("gbNameDisplay"))->title(), QStringLiteral("Weergave naam"));
        // With no Namedisplay key, the default mode 2 is checked.
        QVERIFY(printer->findChild<QRadioButton *>(QStringLiteral("rbNameDisplay2"))->isChecked());

        bool ran = false;
        whenShown<TfrmPrinter>([&ran](TfrmPrinter *window) {
            ran = true;
            window->findChild<QLineEdit *>(QStringLiteral("edtName"))->setText(QStringLiteral("Jan"));
            auto *label = window->findChild<QLabel *>(QStringLiteral("lblName"));
            QCOMPARE(label->text(), QStringLiteral("Jan"));
            // Grab the label near its top left and drop it at left 50: its middle is left of 179.
            const QPoint grab(1, 1);
            QTest::mousePress(label, Qt::LeftButton, {}, grab);
            // The label's new left is old left + (to.x − grab.x) = 50, so the move is given in the
            // label's own coordinates.
            const QPointF to(50 - label->x() + grab.x(), grab.y());
            QMouseEvent move(QEvent::MouseMove, to, label->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(label, &move);
            QTest::mouseRelease(label, Qt::LeftButton, {}, label->mapFromParent(QPoint(50, 80)) + grab);
            // The drop keeps the place: its middle at 90 is left of 179, so the alignment becomes
            // Left with margin 50 − 10 = 40.
            QCOMPARE(label->pos(), QPoint(50, 80));
            QVERIFY(window->findChild<QRadioButton *>(QStringLiteral("rbLeft"))->isChecked());
            // One step down: PosY 80 becomes 81.
            window->findChild<QPushButton *>(QStringLiteral("btnDown"))->click();
            window->findChild<QRadioButton *>(QStringLiteral("rbNameDisplay0"))->click();
            window->footer()->press(framework::FooterButton::Ok);
        });
        QCOMPARE(printer->showSettings(), int(framework::mrOk));
        QVERIFY(ran);
        const CardLayout saved = readCardLayout(terminal::SettingsFile(folder.settingsPath()));
        QCOMPARE(saved.align, CardAlign::Left);
        // The margin follows the drop, and the sample name comes from the edit box.
        QCOMPARE(saved.margin, 40);
        QCOMPARE(saved.posX, 50);
        QCOMPARE(saved.posY, 81);
        QCOMPARE(saved.nameDisplay, 0);
        QCOMPARE(saved.sampleName, QStringLiteral("Jan"));
    }

    void settingsWindowSaysWhenTheCardPrinterIsMissing()
    {
        ProgramFolderFixture folder;
        // "Card 1" is not in the catalog, so the card printer counts as missing.
        const auto printer = makePrinter(folder, "123456", QStringLiteral("Card 1"));
        TPDialog::setNextAnswer(framework::mrOk);
        whenShown<TfrmPrinter>([](TfrmPrinter *window) { window->footer()->press(framework::FooterButton::Cancel); });
        // Opening the window shows one message about the missing printer; the queued Ok answers
        // it, and Cancel then closes the window.
        QCOMPARE(printer->showSettings(), int(framework::mrCancel));
        QCOMPARE(TPDialog::recentRequests().size(), 1);
        QCOMPARE(TPDialog::recentRequests().first().text, QStringLiteral("Please reinstall Card 1Evolis Tattoo2 printer"));
        // With Cancel no [Text] section is written.
        QVERIFY2(folder.readSettings().find("[Text]") == std::string::npos, "Cancel writes nothing");
    }
};

QTEST_MAIN(CardPrinterTest)
#include "CardPrinterTest.moc"
