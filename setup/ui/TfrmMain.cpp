/*
 * Runs the installer's window. The constructor reads the edition from the installer's file name,
 * the setup file in the installer's folder and the version record of the product program there,
 * then builds the language list, information line, buttons and rights line. applyLanguage()
 * rewrites every text for the chosen language. install() runs the installation on the spot, shows
 * its outcome and ends. Every way out, whether install, cancel, Escape or the window bar's exit,
 * goes through end(), which calls the environment's optional endProgram callback once.
 */
#include "TfrmMain.h"

#include <FileVersion.h>
#include <Installer.h>
#include <SetupTexts.h>

#include <ExitCodes.h>
#include <IniFile.h>
#include <dialogs/TPDialog.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace setup {
namespace {

// Rights text used when the setup file gives none.
constexpr char16_t kDefaultRights[] = u"© Linden";

// Only a web address is opened: the file beside the installer is outside input.
bool isWebAddress(const QUrl &url)
{
    // Only http or https with a non-empty host passes, so for example a "file:" or "mailto:"
    // address leaves the rights line as plain text.
    return url.isValid() && (url.scheme() == QStringLiteral("https") || url.scheme() == QStringLiteral("http"))
        && !url.host().isEmpty();
}

} // namespace

TfrmMain::TfrmMain(SetupEnvironment env, QWidget *parent) : framework::TfrmBasic(parent), m_env(std::move(env))
{
    setObjectName(QStringLiteral("frmSetup"));
    const QFileInfo installer(m_env.installerPath);
    m_edition = editionOf(installer.fileName());
    const QString folder = installer.absolutePath();
    // A setup file that is missing or cannot be read is parsed from an empty text rather than
    // stopping the window.
    m_setupFile = parseSetupFile(
        protocol::readTextFile(QDir(folder).filePath(QString::fromUtf16(kSetupFile)).toStdString()).value_or(""));
    const auto record = readVersionRecordOfFile(productProgramBeside(folder, m_edition));
    // With no version record the version stays empty, and setupTexts receives it that way.
    m_version = record ? shownVersion(*record) : QString();
    // The application name is set only when the edition gives a title; otherwise applyLanguage
    // sets the display name from the caption.
    if (!m_edition.applicationTitle.isEmpty())
        QApplication::setApplicationName(m_edition.applicationTitle);

    m_cmbLanguage = new QComboBox(clientArea());
    m_cmbLanguage->setObjectName(QStringLiteral("cmbLanguage"));
    m_cmbLanguage->addItems(languageNames());
    // German-only editions blank the Dutch entry and disable the list, so the start language
    // cannot be changed.
    if (m_edition.germanOnly) {
        m_cmbLanguage->setItemText(kDutch, QString());
        m_cmbLanguage->setEnabled(false);
    }
    // Setting the start index here does not call applyLanguage, because the list's signal is
    // connected only further down.
    m_cmbLanguage->setCurrentIndex(startLanguage(m_edition, m_env.language, m_env.systemLanguageName));
    m_lblXiLoader = new QLabel(clientArea());
    m_lblXiLoader->setObjectName(QStringLiteral("lblXiLoader"));
    m_lblXiLoader->setAlignment(Qt::AlignCenter);
    m_lblXiLoader->setWordWrap(true);
    m_btnInstall = new QPushButton(clientArea());
    m_btnInstall->setObjectName(QStringLiteral("btnInstall"));
    m_btnInstall->setDefault(true);
    m_btnCancel = new QPushButton(clientArea());
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));

    m_lblRights = new QLabel(clientArea());
    m_lblRights->setObjectName(QStringLiteral("lblRights"));
    m_lblRights->setAlignment(Qt::AlignRight);
    const QString rights = m_setupFile.rights.isEmpty() ? QString::fromUtf16(kDefaultRights) : m_setupFile.rights;
    const QUrl website(m_setupFile.website);
    if (isWebAddress(website)) {
        // The fully encoded address and the rights text are both HTML-escaped before they go into
        // the link markup.
        m_lblRights->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                                 .arg(website.toString(QUrl::FullyEncoded).toHtmlEscaped(), rights.toHtmlEscaped()));
        // A click opens the link only through the environment's callback; with none set it does
        // nothing.
        connect(m_lblRights, &QLabel::linkActivated, this, [this](const QString &link) {
            if (m_env.openUrl)
                m_env.openUrl(QUrl(link));
        });
    } else {
        // Plain text, so rights taken from the setup file are never read as markup.
        m_lblRights->setTextFormat(Qt::PlainText);
        m_lblRights->setText(rights);
    }
    m_lblRights->setVisible(m_edition.showRightsLine);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnInstall);
    buttons->addWidget(m_btnCancel);
    auto *layout = new QVBoxLayout(clientArea());
    layout->addWidget(m_cmbLanguage);
    // Stretch 1 gives the information line all spare height.
    layout->addWidget(m_lblXiLoader, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_lblRights);
    resize(460, 260);

    connect(m_cmbLanguage, &QComboBox::currentIndexChanged, this, [this] { applyLanguage(); });
    connect(m_btnInstall, &QPushButton::clicked, this, [this] { install(); });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { cancel(); });
    // Closing from the window bar is vetoed and routed through cancel(), so the window ends
    // through end() with the cancelled code.
    windowBar()->setOnExit([this](bool &continueClosing) {
        continueClosing = false;
        cancel();
    });
    // Fills all texts once for the start language, which the signal did not do.
    applyLanguage();
}

int TfrmMain::language() const
{
    // The list's index is the language number passed to setupTexts and installRequest.
    return m_cmbLanguage->currentIndex();
}

void TfrmMain::applyLanguage()
{
    const SetupTexts texts = setupTexts(language(), m_edition.displayName, m_version);
    setCaption(texts.caption);
    if (m_edition.applicationTitle.isEmpty())
        QApplication::setApplicationDisplayName(texts.caption);
    m_lblXiLoader->setText(texts.information);
    m_btnInstall->setText(texts.install);
    m_btnCancel->setText(texts.cancel);
}

void TfrmMain::install()
{
    const SetupTexts texts = setupTexts(language(), m_edition.displayName, m_version);
    // The buttons are disabled and the wait cursor is set before the call below blocks the event
    // loop. repaint() draws the "installing" text at once, since no paint event runs until install
    // returns.
    m_btnInstall->setEnabled(false);
    m_btnCancel->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_lblXiLoader->setText(texts.installing);
    m_lblXiLoader->repaint();

    const InstallOutcome outcome = setup::install(installRequest(m_env, m_edition, language()));

    QApplication::restoreOverrideCursor();
    m_lblXiLoader->hide();
    // The dialog says why it failed, whose the installation is and what it kept, as the console does.
    const int exitCode = reportOutcome(outcome);
    const QString text = outcomeText(outcome, texts.success, texts.failure);
    // A successful installation gets an information dialog, any other outcome a message dialog.
    // Either way the program ends with the code reportOutcome returned.
    if (outcome.installed)
        framework::TPDialog::Information(text, 0);
    else
        framework::TPDialog::Message(text);
    end(exitCode);
}

void TfrmMain::reject()
{
    cancel();
}

void TfrmMain::cancel()
{
    end(program::kExitCancelled);
}

void TfrmMain::end(int exitCode)
{
    // Install, cancel and reject can each reach this. Only the first call counts, so its exit code
    // is the one passed on.
    if (m_ended)
        return;
    m_ended = true;
    showMinimized();
    hide();
    // Without an endProgram callback the window is only hidden.
    if (m_env.endProgram)
        m_env.endProgram(exitCode);
}

} // namespace setup
