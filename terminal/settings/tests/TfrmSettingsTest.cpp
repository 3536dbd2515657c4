/*
 * Qt Test suite for the TfrmSettings dialog, which edits PrintInvoice and the display port in a
 * Settings.ini. Each test creates a temporary program folder with ProgramFolderFixture and writes
 * the file's exact bytes. It then builds the dialog from the path, a language index, whether a
 * display is present and a port catalog, and drives widgets found by their object names. Results
 * are checked by comparing the whole file text, so line endings, section order and unrelated keys
 * must come back unchanged.
 */
#include "SettingsTestSupport.h"
#include "TfrmSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using terminal::SerialPortCatalog;
using terminal::SerialPortEntry;
using terminal::TfrmSettings;
using terminal::testing::ProgramFolderFixture;

namespace {

// The catalog reports three ports. The dialog lists only 1 and 4 next to its own 0, because 51 is
// beyond its last port.
class FakePorts : public SerialPortCatalog {
public:
    std::vector<SerialPortEntry> ports() const override
    {
        return {{1, QStringLiteral("ttyS0")}, {4, QStringLiteral("ttyUSB0")}, {51, QStringLiteral("ttyUSB9")}};
    }
};

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data supplies
// rows for the slot of the same name without that suffix.
class TfrmSettingsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void okWritesPrintInvoice();
    void enterWritesPrintInvoice();
    void cancelWritesTheFilesValueBack();
    void unwritableFileKeepsTheDialogOpen();
    void unreadableFileIsLeftAsItWas();
    void portListOnlyWithADisplay();
    void choosingAPortWritesIt();
    void captionsPerLanguage_data();
    void captionsPerLanguage();
    void layoutButtonAsksForTheLayoutDialog();

private:
    // Passed by reference to every dialog. As a member it outlives each dialog a test creates.
    FakePorts m_ports;
};

void TfrmSettingsTest::okWritesPrintInvoice()
{
    ProgramFolderFixture folder;
    // CRLF endings and a [Printer] section after the key check that the dialog rewrites only
    // PrintInvoice's value in place. Language 0 gives the Dutch caption that is checked.
    folder.writeSettings("ProjectCode=121024\r\nPrintInvoice=1\r\n[Printer]\r\nPrintCopies=2\r\n");
    TfrmSettings dialog(folder.settingsPath(), 0, false, m_ports);
    dialog.show();
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("cbPrintInvoice"));
    QVERIFY(box);
    QCOMPARE(box->text(), QStringLiteral("Bon printen"));
    QVERIFY(box->isChecked());
    box->setChecked(false);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(folder.readSettings(), std::string("ProjectCode=121024\r\nPrintInvoice=0\r\n[Printer]\r\nPrintCopies=2\r\n"));
}

void TfrmSettingsTest::enterWritesPrintInvoice()
{
    ProgramFolderFixture folder;
    folder.writeSettings("ProjectCode=121024\nPrintInvoice=0\n[Display]\ngUseDisplay=1\n");
    // LF endings and a [Display] section must likewise come back as written.
    TfrmSettings dialog(folder.settingsPath(), 1, false, m_ports);
    dialog.show();
    // Key events only reach the dialog once its window is exposed, so the Return key press waits
    // for it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("cbPrintInvoice"));
    QVERIFY(!box->isChecked());
    box->setChecked(true);
    // Enter works wherever the focus is, also on the layout button.
    dialog.findChild<QPushButton *>(QStringLiteral("btnLayout"))->setFocus();
    // Focus is on the layout button, yet Return still accepts the dialog and does not press that
    // button.
    QTest::keyClick(&dialog, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(folder.readSettings(), std::string("ProjectCode=121024\nPrintInvoice=1\n[Display]\ngUseDisplay=1\n"));
}

void TfrmSettingsTest::cancelWritesTheFilesValueBack()
{
    ProgramFolderFixture folder;
    // The file has no PrintInvoice, which the dialog shows as checked.
    folder.writeSettings("ProjectCode=121024\n[Display]\nx=1\n");
    TfrmSettings dialog(folder.settingsPath(), 0, false, m_ports);
    dialog.show();
    auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("cbPrintInvoice"));
    QVERIFY(box->isChecked()); // absent means on
    box->setChecked(false);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(box->isChecked());
    QVERIFY(dialog.printInvoice());
    // Cancel puts the box back to the file's value and still writes it. The missing key is added
    // as PrintInvoice=1 after the top-level keys, before the first section.
    QCOMPARE(folder.readSettings(), std::string("ProjectCode=121024\nPrintInvoice=1\n[Display]\nx=1\n"));
}

void TfrmSettingsTest::unwritableFileKeepsTheDialogOpen()
{
    ProgramFolderFixture folder;
    // The "missing" directory does not exist, so saving must fail. Ok then keeps the dialog open
    // with lblError showing the same text as lastError().
    const QString path = folder.root() + QStringLiteral("/missing/Settings.ini");
    TfrmSettings dialog(path, 1, false, m_ports);
    dialog.show();
    dialog.findChild<QCheckBox *>(QStringLiteral("cbPrintInvoice"))->setChecked(false);
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
    QVERIFY(dialog.isVisible());
    auto *error = dialog.findChild<QLabel *>(QStringLiteral("lblError"));
    QVERIFY(error->isVisible());
    QVERIFY(error->text().contains(QStringLiteral("missing/Settings.ini")));
    QCOMPARE(error->text(), dialog.lastError());
    // Closing still works.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
    QVERIFY(!dialog.isVisible());
}

void TfrmSettingsTest::unreadableFileIsLeftAsItWas()
{
    // Neither Ok nor Cancel may put a file of one line in place of a file they cannot read.
    ProgramFolderFixture folder;
    const std::string station = "ProjectCode=121024\nTerminalCode=SHOP00001\nPrintInvoice=0\n";
    folder.writeSettings(station);
    // The file is left with no permissions at all. The guard below also removes root's override,
    // so the read fails for any user.
    folder.lockSettings();
    {
        // The guard lowers the thread's capabilities until the end of this block. Both dialogs
        // must be created and used inside it, and the file is read back only after the
        // capabilities are restored.
        const terminal::testing::WithoutPermissionOverride asTheTerminal;
        TfrmSettings dialog(folder.settingsPath(), 1, false, m_ports);
        dialog.show();
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnOk")), Qt::LeftButton);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.lastError().contains(QStringLiteral("cannot be read")));
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("lblError"))->isVisible());

        TfrmSettings cancelled(folder.settingsPath(), 1, false, m_ports);
        cancelled.show();
        QTest::mouseClick(cancelled.findChild<QPushButton *>(QStringLiteral("btnClose")), Qt::LeftButton);
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
        // Cancel also reports that the file cannot be read. The final comparison checks that
        // neither dialog wrote a replacement.
        QVERIFY(cancelled.lastError().contains(QStringLiteral("cannot be read")));
    }
    QCOMPARE(folder.readSettings(), station);
}

void TfrmSettingsTest::portListOnlyWithADisplay()
{
    ProgramFolderFixture folder;
    folder.writeSettings("[Display]\ngDisplayPort=4\n");
    // Without a display the port list stays hidden, even though the file names a port.
    TfrmSettings without(folder.settingsPath(), 0, false, m_ports);
    without.show();
    QVERIFY(!without.findChild<QComboBox *>(QStringLiteral("cmbComPort"))->isVisible());

    TfrmSettings with(folder.settingsPath(), 0, true, m_ports);
    with.show();
    auto *ports = with.findChild<QComboBox *>(QStringLiteral("cmbComPort"));
    QVERIFY(ports->isVisible());
    QCOMPARE(ports->count(), 3); // 0, 1 and 4; 51 is beyond the last port
    QCOMPARE(ports->itemData(0).toInt(), 0);
    QCOMPARE(ports->itemData(2).toInt(), 4);
    // gDisplayPort=4 from the file selects the third entry, so the list is 0, 1, 4.
    QCOMPARE(ports->currentData().toInt(), 4);
}

void TfrmSettingsTest::choosingAPortWritesIt()
{
    ProgramFolderFixture folder;
    folder.writeSettings("ProjectCode=121024\n[Display]\ngUseDisplay=1\ngDisplayPort=-1\n");
    TfrmSettings dialog(folder.settingsPath(), 0, true, m_ports);
    dialog.show();
    QSignalSpy chosen(&dialog, &TfrmSettings::displayPortChosen);
    auto *ports = dialog.findChild<QComboBox *>(QStringLiteral("cmbComPort"));
    ports->setFocus();
    // Setting index 0 by code emits nothing: the spy counts one signal, carrying port 1, from the
    // Down key alone.
    ports->setCurrentIndex(0);
    QTest::keyClick(ports, Qt::Key_Down); // index 1: port 1
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), 1);
    QCOMPARE(dialog.chosenDisplayPort(), 1);
    // The port is written as soon as it is chosen, without Ok. A CurrentMonitor=0 key is added
    // after it.
    QCOMPARE(folder.readSettings(),
             std::string("ProjectCode=121024\n[Display]\ngUseDisplay=1\ngDisplayPort=1\nCurrentMonitor=0\n"));
}

void TfrmSettingsTest::captionsPerLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("checkbox");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("close");
    // Language indexes 0 to 4 and 6. For 2 and 6 some captions stay English, and language 4 keeps
    // "Close".
    QTest::newRow("Dutch") << 0 << "Instellingen" << "Bon printen" << "Lay-out kassabon" << "Annuleren";
    QTest::newRow("English") << 1 << "Settings" << "Print receipt" << "Layout receipt" << "Close";
    QTest::newRow("Croatian") << 2 << "Settings" << "Print receipt" << "Lay-out receipt" << "Zatvori";
    QTest::newRow("Slovenian") << 3 << "Nastavitve" << "Print prejemu" << "Postavitev prejemu" << "Zapri";
    QTest::newRow("German") << 4 << "Einstellungen" << "Empfang drucken" << "Layout Empfang" << "Close";
    QTest::newRow("Italian") << 6 << "Settings" << "Print receipt" << "Layout receipt" << "Close";
}

void TfrmSettingsTest::captionsPerLanguage()
{
    QFETCH(int, language);
    ProgramFolderFixture folder;
    // No Settings.ini is written here, so the captions are also checked for a file that does not
    // exist. The dialog is never shown.
    TfrmSettings dialog(folder.settingsPath(), language, false, m_ports);
    QTEST(dialog.windowTitle(), "title");
    QTEST(dialog.findChild<QCheckBox *>(QStringLiteral("cbPrintInvoice"))->text(), "checkbox");
    QTEST(dialog.findChild<QPushButton *>(QStringLiteral("btnLayout"))->text(), "layout");
    QTEST(dialog.findChild<QPushButton *>(QStringLiteral("btnClose"))->text(), "close");
}

void TfrmSettingsTest::layoutButtonAsksForTheLayoutDialog()
{
    ProgramFolderFixture folder;
    TfrmSettings dialog(folder.settingsPath(), 0, false, m_ports);
    dialog.show();
    QSignalSpy asked(&dialog, &TfrmSettings::layoutRequested);
    // The layout button only emits layoutRequested; the dialog stays open for the caller to act on
    // the signal.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("btnLayout")), Qt::LeftButton);
    QCOMPARE(asked.count(), 1);
    QVERIFY(dialog.isVisible());
}

// QTEST_MAIN supplies main with an application object. Because the Q_OBJECT class is defined in
// this .cpp file, its moc output has to be included here.
QTEST_MAIN(TfrmSettingsTest)
#include "TfrmSettingsTest.moc"
