// The installer's window on the offscreen platform, by its controls' names: each edition (the
// installer's file name) installs into a scratch root, with its texts, language and dialogs.
#include "SetupTestSupport.h"

#include <SetupTexts.h>
#include <TfrmMain.h>

#include <ExitCodes.h>
#include <TestSupport.h>
#include <dialogs/TPDialog.h>
#include <frame/MainWindow.h>
#include <frame/ModalResult.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>

using framework::TPDialog;
using namespace setup::testing;
namespace fs = std::filesystem;

// QtTest runs init before each private slot and cleanup after it, so every test gets a fresh
// folder and a fresh window.
class SetupWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void eachEditionInstalls_data();
    void eachEditionInstalls();
    void aMissingProgramShowsTheFailure();
    void cancelInstallsNothing();
    void theRightsLineOpensOnlyAWebAddress();

private:
    // The window of an installer named `installerName` in the prepared folder.
    setup::TfrmMain &open(const QString &installerName, int language = -1)
    {
        // The desktop and menu folders point into the scratch folder. The system language name is
        // fixed so the preselected language does not depend on the machine.
        setup::SetupEnvironment env;
        env.installerPath = path(m_installer / installerName.toStdString());
        env.installRoot = path(m_root);
        env.desktopFolder = path(m_dir->path() / "Desktop");
        env.menuFolder = path(m_dir->path() / "applications");
        env.systemLanguageName = QStringLiteral("English");
        env.language = language;
        // Both callbacks only record what the window asked for, so a test can check the URL opened
        // or the exit code without a browser starting or the process ending.
        env.openUrl = [this](const QUrl &url) { m_opened.append(url); };
        env.endProgram = [this](int code) { m_exitCode = code; };
        // Assigning a new window destroys the previous one; cancelInstallsNothing opens twice.
        m_window = std::make_unique<setup::TfrmMain>(std::move(env));
        framework::setMainWindow(m_window.get());
        m_window->show();
        return *m_window;
    }

    // Looks a control up by its object name; a null result means no control has that name.
    template <typename W>
    W *child(const char *name) const
    {
        return m_window->findChild<W *>(QString::fromLatin1(name));
    }

    static QString path(const fs::path &p) { return QString::fromStdString(p.string()); }

    // Held by pointer so init can create a new folder and cleanup can remove it between tests.
    std::unique_ptr<protocol::testing::TempDir> m_dir;
    fs::path m_installer;
    fs::path m_root;
    std::unique_ptr<setup::TfrmMain> m_window;
    // Empty means the window never asked to end, which is distinct from every exit code.
    std::optional<int> m_exitCode;
    QList<QUrl> m_opened;
};

void SetupWindowTest::init()
{
    m_dir = std::make_unique<protocol::testing::TempDir>();
    m_installer = m_dir->path() / "installer";
    m_root = m_dir->path() / "root";
    fs::create_directories(m_root);
    writeFile(m_installer / "stampwise", tinyElf("FileVersion=2.1.0.5"));
    writeFile(m_installer / "Setup.ini", "ProjectCode=301234\nTerminalCode=SHOP00001\n"
                                         "Website=https://linden.example/\nRights=(c) Linden\n");
    writeFile(m_installer / "Deployment.ini", "[Service]\nHost=127.0.0.1:8080\n");
    writeFile(m_installer / "logo.png", "png");
    m_exitCode.reset();
    m_opened.clear();
    // The dialog queues are static, so a leftover answer or request from an earlier test would
    // otherwise leak into the next one.
    TPDialog::clearNextAnswers();
    TPDialog::clearRecentRequests();
}

void SetupWindowTest::cleanup()
{
    // The main window is unregistered before it is destroyed, and the window goes before the
    // folder it points into.
    framework::setMainWindow(nullptr);
    m_window.reset();
    m_dir.reset();
}

void SetupWindowTest::eachEditionInstalls_data()
{
    QTest::addColumn<QString>("installerName");
    QTest::addColumn<int>("language"); // chosen in the list; -1 leaves the preselected one
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("success");
    QTest::addColumn<QByteArray>("languageLine");
    QTest::addColumn<bool>("rightsLine");

    QTest::newRow("Stampwise, English") << QStringLiteral("stampsetup") << -1 << QStringLiteral("Stampwise")
                                        << QStringLiteral(" Stampwise 2.1.0 installation")
                                        << QStringLiteral("\r\nStampwise has been installed successfully")
                                        << QByteArray("language=3\n") << true;
    QTest::newRow("Stampwise, Dutch") << QStringLiteral("stampsetup") << int(setup::kDutch) << QStringLiteral("Stampwise")
                                      << QStringLiteral(" Stampwise 2.1.0 installatie")
                                      << QStringLiteral("\r\nStampwise is succesvol geïnstalleerd")
                                      << QByteArray("language=3\n") << true;
    // The language column is -1 here because this edition fixes the list to German.
    QTest::newRow("Tessaro, German only") << QStringLiteral("TessaroConnectSetup") << -1 << QStringLiteral("TessaroConnect")
                                          << QStringLiteral(" Tessaro Connect 2.1.0 Installation")
                                          << QStringLiteral("\r\nTessaro Connect ist erfolgreich installiert")
                                          << QByteArray("language=4\n") << true;
    QTest::newRow("Harbourline, German chosen") << QStringLiteral("harbourline-setup") << int(setup::kGerman)
                                                << QStringLiteral("Harbourline")
                                                << QStringLiteral(" Harbourline 2.1.0 Installation")
                                                << QStringLiteral("\r\nHarbourline ist erfolgreich installiert")
                                                << QByteArray("language=4\n") << false;
    QTest::newRow("Ledgerview") << QStringLiteral("Ledgerview-setup") << -1 << QStringLiteral("Ledgerview light version")
                                << QStringLiteral(" Ledgerview light version 2.1.0 installation")
                                << QStringLiteral("\r\nLedgerview light version has been installed successfully")
                                << QByteArray("language=3\n") << false;
}

void SetupWindowTest::eachEditionInstalls()
{
    QFETCH(QString, installerName);
    QFETCH(int, language);
    QFETCH(QString, folder);
    QFETCH(QString, caption);
    QFETCH(QString, success);
    QFETCH(QByteArray, languageLine);
    QFETCH(bool, rightsLine);

    setup::TfrmMain &window = open(installerName);
    auto *list = child<QComboBox>("cmbLanguage");
    QVERIFY(list);
    // For a German-only edition the chosen language is ignored.
    if (window.edition().germanOnly) {
        // The list is fixed to German and its first entry blanked.
        QVERIFY(!list->isEnabled());
        QCOMPARE(list->currentIndex(), int(setup::kGerman));
        QCOMPARE(list->itemText(0), QString());
    } else {
        QVERIFY(list->isEnabled());
        QCOMPARE(list->currentIndex(), int(setup::kEnglish));
        if (language >= 0)
            list->setCurrentIndex(language);
    }
    QCOMPARE(window.caption(), caption);
    QCOMPARE(child<QLabel>("lblRights")->isVisible(), rightsLine);
    auto *install = child<QPushButton>("btnInstall");
    QVERIFY(install->isDefault());
    // The expected text is built from the same text table, using the list's current index, so the
    // test covers the lookup rather than one fixed string.
    QCOMPARE(install->text(), setup::setupTexts(list->currentIndex(), window.edition().displayName, window.version()).install);

    // The queued answer closes the success message at once, so the click returns without blocking.
    TPDialog::setNextAnswer(framework::mrOk);
    QTest::mouseClick(install, Qt::LeftButton);
    // The exit code is recorded during the click itself, so no event loop is needed.
    QCOMPARE(m_exitCode, std::optional<int>(program::kExitOk));
    const QList<framework::DialogRequest> dialogs = TPDialog::recentRequests();
    QCOMPARE(dialogs.size(), 1);
    QCOMPARE(dialogs.first().type, framework::MessageType::Info);
    QCOMPARE(dialogs.first().autoCloseSeconds, 0);
    QCOMPARE(dialogs.first().text, success);
    QVERIFY(!window.isVisible());

    const fs::path installed = m_root / folder.toStdString();
    // The program is copied byte for byte and renamed after the folder.
    QCOMPARE(readFile(installed / folder.toStdString()), tinyElf("FileVersion=2.1.0.5"));
    QCOMPARE(QByteArray::fromStdString(readFile(installed / "Settings/Settings.ini")),
             "ProjectCode=301234\nTerminalCode=SHOP00001\n" + languageLine);
    QCOMPARE(permissionsOf(installed / "Settings/Deployment.ini"), fs::perms::owner_read | fs::perms::owner_write);
    const std::string entry = readFile(m_dir->path() / "Desktop" / (folder.toStdString() + ".desktop"));
    QVERIFY2(entry.find("\nName=" + folder.toStdString() + "\nComment=" + window.edition().displayName.toStdString()
                        + "\n") != std::string::npos,
             entry.c_str());
    // The menu entry is identical to the desktop entry.
    QCOMPARE(readFile(m_dir->path() / "applications" / (folder.toStdString() + ".desktop")), entry);
}

void SetupWindowTest::aMissingProgramShowsTheFailure()
{
    fs::remove(m_installer / "stampwise");
    setup::TfrmMain &window = open(QStringLiteral("stampsetup"), setup::kDutch);
    // With the program removed, no version can be read, so the caption has none.
    QCOMPARE(window.version(), QString()); // nothing to read it from
    TPDialog::setNextAnswer(framework::mrOk);
    QTest::mouseClick(child<QPushButton>("btnInstall"), Qt::LeftButton);
    QCOMPARE(m_exitCode, std::optional<int>(program::kExitInstallFailed));
    const QList<framework::DialogRequest> dialogs = TPDialog::recentRequests();
    QCOMPARE(dialogs.size(), 1);
    // A failure uses the Msg type, not Info.
    QCOMPARE(dialogs.first().type, framework::MessageType::Msg);
    // The reason, not only on standard error.
    QVERIFY2(dialogs.first().text.startsWith(QStringLiteral("Installatie Stampwise is mislukt\r\nthe program Stampwise is not in ")),
             qPrintable(dialogs.first().text));
    // A failed install leaves no desktop entry behind.
    QVERIFY(!fs::exists(m_dir->path() / "Desktop/Stampwise.desktop"));
}

void SetupWindowTest::cancelInstallsNothing()
{
    open(QStringLiteral("stampsetup"), setup::kGerman);
    // With German chosen, the cancel button reads "Abbruch".
    QCOMPARE(child<QPushButton>("btnCancel")->text(), QStringLiteral("Abbruch"));
    QTest::mouseClick(child<QPushButton>("btnCancel"), Qt::LeftButton);
    QCOMPARE(m_exitCode, std::optional<int>(program::kExitCancelled));
    QVERIFY(TPDialog::recentRequests().isEmpty());
    QVERIFY(fs::is_empty(m_root));

    // Escape cancels as well.
    open(QStringLiteral("stampsetup"));
    // The first part already recorded kExitCancelled, so without this reset the check below would
    // pass even if Escape did nothing.
    m_exitCode.reset();
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QCOMPARE(m_exitCode, std::optional<int>(program::kExitCancelled));
    QVERIFY(fs::is_empty(m_root));
}

void SetupWindowTest::theRightsLineOpensOnlyAWebAddress()
{
    open(QStringLiteral("stampsetup"));
    auto *rights = child<QLabel>("lblRights");
    QVERIFY(rights->text().contains(QStringLiteral("(c) Linden")));
    // Emitting the signal stands in for clicking the link in the label.
    emit rights->linkActivated(QStringLiteral("https://linden.example/"));
    QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://linden.example/"))});

    // Another kind of address in the file is shown as text, never opened.
    writeFile(m_installer / "Setup.ini", "ProjectCode=301234\nTerminalCode=SHOP00001\nWebsite=file:///etc/passwd\n");
    open(QStringLiteral("stampsetup"));
    rights = child<QLabel>("lblRights");
    // Plain text format means no part of the label can be activated as a link.
    QCOMPARE(rights->textFormat(), Qt::PlainText);
    QCOMPARE(rights->text(), QStringLiteral("© Linden"));
}

// Creates the application object and runs every private slot in order.
QTEST_MAIN(SetupWindowTest)
#include "tst_SetupWindow.moc"
