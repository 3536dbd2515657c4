// The receipt layout editor: flags scrambled versus plain, saving the layout files, and what
// the receipt component reads back.
#include "UiTestSupport.h"

#include <ReceiptFiles.h>
#include <ReceiptFlags.h>
#include <SettingsFile.h>
#include <TfrmThermalPrinter.h>
#include <TfrmTicket.h>
#include <dialogs/TPDialog.h>
#include <frame/ModalResult.h>
#include <frame/TPFooterButtons.h>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

using namespace devices;
using framework::FooterButton;
using framework::TPDialog;
using terminal::testing::ProgramFolderFixture;
using terminal::testing::testScrambler;

// Each slot builds its editor on a fresh ProgramFolderFixture, so settings saved by one test never
// reach another; the assertions go through widgets looked up by object name.
class TicketEditorTest : public QObject {
    Q_OBJECT

private:
    static QCheckBox *box(const TfrmTicket &editor, const char *name)
    {
        return editor.findChild<QCheckBox *>(QString::fromLatin1(name));
    }
    static QPlainTextEdit *memo(const TfrmTicket &editor, const char *name)
    {
        return editor.findChild<QPlainTextEdit *>(QString::fromLatin1(name));
    }
    // The caller owns the returned editor; it gets the same testScrambler the assertions use, so
    // values the editor writes and the test expects are scrambled alike.
    static TfrmTicket *makeEditor(const ProgramFolderFixture &folder, int language = 0)
    {
        return new TfrmTicket(terminal::ProgramFolder(folder.root()), testScrambler(), language);
    }

private slots:
    // Runs before every test slot: a queued answer or logged request left by one test would
    // otherwise answer or be counted in the next.
    void init()
    {
        TPDialog::clearNextAnswers();
        TPDialog::clearRecentRequests();
    }

    // A plain "1" does not switch a box on; only the scrambled form of "1" does.
    void plainOneSwitchesNothingOnScrambledOneDoes()
    {
        const protocol::Scrambler scrambler = testScrambler();
        ProgramFolderFixture plain;
        plain.writeSettings("[Receipt]\r\nVAT=1\r\nTicketlogo=1\r\nShowAmount=1\r\n");
        std::unique_ptr<TfrmTicket> editor(makeEditor(plain));
        QVERIFY(!box(*editor, "cbVAT")->isChecked());
        QVERIFY(!box(*editor, "cbLogo")->isChecked());
        QVERIFY(!box(*editor, "cbShowAmount")->isChecked());
        // Only the plain case checks visibility: there the VAT box is also expected hidden.
        QVERIFY(box(*editor, "cbVAT")->isHidden());

        ProgramFolderFixture scrambled;
        // Built with the same scrambler the editor gets, so the expected states hold whatever the
        // scrambled text looks like.
        scrambled.writeSettings("[Receipt]\r\nVAT=" + scrambler.Scramble("1") + "\r\nTicketlogo="
                                + scrambler.Scramble("1") + "\r\nShowAmount=" + scrambler.Scramble("1") + "\r\n");
        editor.reset(makeEditor(scrambled));
        QVERIFY(box(*editor, "cbVAT")->isChecked());
        QVERIFY(box(*editor, "cbLogo")->isChecked());
        QVERIFY(box(*editor, "cbShowAmount")->isChecked());

        // Absent keys: VAT and logo off, amount on.
        ProgramFolderFixture absent;
        editor.reset(makeEditor(absent));
        QVERIFY(!box(*editor, "cbVAT")->isChecked());
        QVERIFY(!box(*editor, "cbLogo")->isChecked());
        QVERIFY(box(*editor, "cbShowAmount")->isChecked());
    }

    // Round trip: fields are set in the editor, Ok saves them, then the settings file, the layout
    // files and the receipt component are each checked against the same values.
    void okSavesTheLayoutThatTheReceiptComponentReadsBack()
    {
        ProgramFolderFixture folder;
        // VAT starts as a plain "1", which the editor reads as off, so saving stores the scrambled
        // "0" checked further down although the box is never touched.
        folder.writeSettings("ProjectCode=123456\r\n[Receipt]\r\nVAT=1\r\n");
        QTemporaryDir pictures;
        const QString picture = pictures.filePath(QStringLiteral("logo.bmp"));
        QVERIFY(receipt_testing::testLogo().save(picture, "BMP"));

        std::unique_ptr<TfrmTicket> editor(makeEditor(folder));
        QCOMPARE(editor->caption(), QStringLiteral("Layout receipt"));
        QVERIFY(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // The chooser is replaced so that clicking btnPicture takes the temporary bitmap without a
        // file dialog; its 120x40 size from testLogo is checked here and again on the component.
        editor->setPictureChooser([picture] { return picture; });
        editor->findChild<QPushButton *>(QStringLiteral("btnPicture"))->click();
        QCOMPARE(editor->picture().size(), QSize(120, 40));
        memo(*editor, "memoHeader")->setPlainText(QStringLiteral("Café De Linde\nDorpsstraat 1"));
        memo(*editor, "memoSub")->setPlainText(QStringLiteral("Pas -pasnummer-"));
        memo(*editor, "memoFooter")->setPlainText(QStringLiteral("Tot ziens"));
        box(*editor, "cbLogo")->setChecked(true);
        box(*editor, "cbShowAmount")->setChecked(false);
        editor->show();
        // After Ok the editor must be hidden and no dialog requested, which shows that every file
        // was saved.
        QVERIFY(editor->footer()->press(FooterButton::Ok));
        QVERIFY(!editor->isVisible());
        QVERIFY(TPDialog::recentRequests().isEmpty());

        // Flags are stored scrambled, never as a plain "1" or "0".
        const terminal::SettingsFile file(folder.settingsPath());
        const protocol::Scrambler scrambler = testScrambler();
        QCOMPARE(file.iniValue("Receipt", "Ticketlogo"), std::optional<std::string>(scrambler.Scramble("1")));
        QCOMPARE(file.iniValue("Receipt", "ShowAmount"), std::optional<std::string>(scrambler.Scramble("0")));
        QCOMPARE(file.iniValue("Receipt", "VAT"), std::optional<std::string>(scrambler.Scramble("0")));
        // Guards the test itself: if scrambling "1" gave "1", the comparisons above could not tell
        // scrambled values from plain ones.
        QVERIFY(scrambler.Scramble("1") != "1");

        const ReceiptFiles files(terminal::ProgramFolder(folder.root()));
        QCOMPARE(readLines(files.header()), std::optional<QStringList>(
                                                {QStringLiteral("Café De Linde"), QStringLiteral("Dorpsstraat 1")}));
        // The files are single-byte text, as on the terminal's other installations.
        QVERIFY(ProgramFolderFixture::readFile(files.header()).find("Caf\xE9 ") != std::string::npos);

        // Reading back through the receipt component checks that editor and component agree on
        // file names and on the flag format.
        TfrmThermalPrinter component({terminal::ProgramFolder(folder.root()), scrambler, "123456", {}, 1, false,
                                      receipt_testing::euroFormatter()},
                                     std::make_shared<receipt_testing::FakeCatalog>());
        const ReceiptContent c = component.content();
        QCOMPARE(c.memoHeader, (QStringList{QStringLiteral("Café De Linde"), QStringLiteral("Dorpsstraat 1")}));
        QCOMPARE(c.memoSub, QStringList{QStringLiteral("Pas -pasnummer-")});
        QCOMPARE(c.memoFooter, QStringList{QStringLiteral("Tot ziens")});
        QVERIFY(c.printLogo);
        // Off because of the plain "1" written in setup.
        QVERIFY(!c.cbVAT);
        QCOMPARE(component.logo().size(), QSize(120, 40));
    }

    // A failed save shows one dialog naming the header, keeps the editor open with the entered
    // text, and still writes the flags.
    void unsavedFilesAreReportedAndTheEditorStaysOpen()
    {
        ProgramFolderFixture folder;
        folder.writeSettings("ProjectCode=123456\r\n");
        // A plain file where the folder db belongs: nothing can be saved in it.
        ProgramFolderFixture::writeFile(folder.root() + QStringLiteral("/db"), "not a folder");
        std::unique_ptr<TfrmTicket> editor(makeEditor(folder));
        memo(*editor, "memoHeader")->setPlainText(QStringLiteral("Kop"));
        box(*editor, "cbLogo")->setChecked(true);
        editor->show();
        // The queued answer closes the error dialog raised by the failed save, so the press does
        // not wait for a user.
        TPDialog::setNextAnswer(framework::mrOk);
        editor->footer()->press(FooterButton::Ok);
        QVERIFY(editor->isVisible());
        const auto requests = TPDialog::recentRequests();
        QCOMPARE(requests.size(), qsizetype(1));
        QVERIFY2(requests.last().text.contains(QStringLiteral("header")), qPrintable(requests.last().text));
        QCOMPARE(memo(*editor, "memoHeader")->toPlainText(), QStringLiteral("Kop"));
        // The options are written regardless.
        const terminal::ReceiptFlags flags =
            terminal::readReceiptFlags(terminal::SettingsFile(folder.settingsPath()), testScrambler());
        QVERIFY(flags.Ticketlogo);
        // Cancel closes the editor although the layout was never saved.
        editor->footer()->press(FooterButton::Cancel);
        QVERIFY(!editor->isVisible());
    }

    void cancelCaptionByLanguage()
    {
        ProgramFolderFixture folder;
        // One folder serves every editor, since only captions are compared and nothing is saved;
        // Ok reads "Ok" for each language id.
        for (const auto &[language, caption] :
             {std::pair{0, "Annuleren"}, std::pair{2, "Otkaži"}, std::pair{4, "Abbruch"}, std::pair{5, "Cancel"}}) {
            std::unique_ptr<TfrmTicket> editor(makeEditor(folder, language));
            QCOMPARE(editor->footer()->btnCancelCaption(), QString::fromUtf8(caption));
            QCOMPARE(editor->footer()->btnOkCaption(), QStringLiteral("Ok"));
        }
    }
};

// QTEST_MAIN supplies main() and creates the application object the widgets need.
QTEST_MAIN(TicketEditorTest)
#include "TicketEditorTest.moc"
