// The main window's buttons (reset, time-out, sound, monitor, keyboard, image), the exit
// question and the program end.
#include "TfrmMain.h"

#include "Branding.h"
#include "OnScreenKeyboard.h"
#include "TfrmTimeout.h"

#include <CustomerPanel.h>
#include <ExitQuestion.h>
#include <LanguageTexts.h>
#include <ProcessTerminator.h>
#include <StationWrites.h>
#include <Trace.h>
#include <Translations.h>

#include <calls/ServiceCallWait.h>
#include <dialogs/TPDialog.h>
#include <fade/TPFade.h>
#include <frame/ModalResult.h>
#include <sounds/Sounds.h>

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace terminal {
namespace {

// Translation lines for the sound button's hint; updateSoundHint picks one by whether sound is on.
constexpr int kSoundOnHintLine = 67;
constexpr int kSoundOffHintLine = 68;

// Picked by the language id, with the file name or target path appended after the line break.
constexpr LanguageTexts kPictureUnreadable{{u"De afbeelding kan niet gelezen worden:\r\n", u"The picture cannot be read:\r\n"}};
constexpr LanguageTexts kLogoNotSaved{{u"Het logo kan niet opgeslagen worden:\r\n", u"The logo cannot be saved:\r\n"}};

// The picture types the image button offers: those the program can read (no metafiles).
const QString kPictureFilter = QStringLiteral(
    "Pictures (*.png *.jpg *.jpeg *.bmp *.ico);;PNG (*.png);;JPEG (*.jpg *.jpeg);;Bitmap (*.bmp);;Icon (*.ico)");

// The start-up reads settings/logo.bmp, .jpg or .png; other types are stored as PNG.
QString storedLogoSuffix(const QString &chosenFile)
{
    // Example: "Photo.JPEG" gives "jpeg" and is stored as "jpg"; "logo.bmp" keeps "bmp";
    // "icon.ico" falls through to "png".
    const QString suffix = QFileInfo(chosenFile).suffix().toLower();
    if (suffix == QLatin1String("jpeg"))
        return QStringLiteral("jpg");
    if (suffix == QLatin1String("bmp") || suffix == QLatin1String("jpg") || suffix == QLatin1String("png"))
        return suffix;
    return QStringLiteral("png");
}

} // namespace

// A WriteResult that tests true means success and nothing is shown; a failure is always traced.
void TfrmMain::showWriteError(const WriteResult &written)
{
    if (written)
        return;
    protocol::Trace(written.error.toStdString());
    // While the window is being destroyed the trace line is all there is.
    if (!m_inDestructor)
        framework::TPDialog::Message(written.error);
}

// ------------------------------------------------------------------ reset button

void TfrmMain::resetButtonClicked()
{
    // With the customer or gift card panel shown, the reset button hides unless the POS receiver
    // is on; otherwise the casino panel is hidden. The signal is emitted in both cases.
    if (m_screen.customerPanelShown || m_screen.giftCardPanelShown) {
        if (!m_screen.posReceiverOn)
            m_btnReset->hide();
        repaint();
    } else {
        hideCasinoPanel();
    }
    Q_EMIT resetButtonPressed();
}

// ------------------------------------------------------------------ time-out and sound

void TfrmMain::timeoutButtonClicked()
{
    // The dialog opens with the current setting; only OK changes anything.
    TfrmTimeout dialog(m_settings.timeout, this);
    if (dialog.exec() != framework::mrOk)
        return;
    // The new value is kept in memory even if writing it fails; the timer is then updated to it.
    m_settings.timeout = dialog.timeoutOn();
    SettingsFile file(m_env.folder.settingsFile());
    showWriteError(mainloop::writeTimeout(file, m_settings.timeout));
    activity();
    updateTimeoutTimer();
}

void TfrmMain::soundButtonClicked()
{
    // The toggle takes effect in the sounds and the hint at once; a failed write does not undo it.
    m_settings.sound = !m_settings.sound;
    framework::sounds::setEnabled(m_settings.sound);
    updateSoundHint();
    SettingsFile file(m_env.folder.settingsFile());
    showWriteError(mainloop::writeSound(file, m_settings.sound));
}

void TfrmMain::updateSoundHint()
{
    m_btnSound->setToolTip(TranslationLine(m_settings.sound ? kSoundOnHintLine : kSoundOffHintLine));
    m_btnSound->setIcon(drawnIcon(m_settings.sound ? DrawnIcon::SoundOn : DrawnIcon::SoundOff, QColor(0, 0, 128)));
}

// ------------------------------------------------------------------ monitor

void TfrmMain::monitorButtonClicked()
{
    // With one screen there is nothing to switch to.
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.size() < 2)
        return;
    // Flips between screens 0 and 1: from screen 0 it goes to 1, from any other screen (or none
    // found) to 0. Example: on screen 2 of three, the window moves to screen 0.
    const int monitor = screens.indexOf(m_monitor.data()) == 0 ? 1 : 0;
    placeOnMonitor(monitor);
    m_settings.CurrentMonitor = monitor;
    // A StartupMonitor of 0 stays 0; any other value follows the new monitor.
    if (m_settings.StartupMonitor)
        m_settings.StartupMonitor = monitor;
    SettingsFile file(m_env.folder.settingsFile());
    showWriteError(mainloop::writeMonitor(file, monitor));
}

// ------------------------------------------------------------------ on-screen keyboard

void TfrmMain::setKeyboardShown(bool shown)
{
    // Hiding keeps the panel's position for the next show.
    if (!shown) {
        m_pnlKeyboard->hide();
        return;
    }
    // Moved up when its bottom would leave the work area.
    if (m_pnlKeyboard->y() + m_pnlKeyboard->height() > height())
        m_pnlKeyboard->move(m_pnlKeyboard->x(), std::max(0, height() - m_pnlKeyboard->height()));
    m_pnlKeyboard->show();
    m_pnlKeyboard->raise();
    focusAfterKeyboard();
}

void TfrmMain::keyboardButtonClicked()
{
    // The toggle is remembered in m_keyboardChosen, which showKeyboardIfChosen and ProgramEnd
    // read; hiding through setKeyboardShown alone, as the bakery bonus does, leaves the choice as
    // it was.
    const bool shown = m_pnlKeyboard->isHidden();
    setKeyboardShown(shown);
    m_keyboardChosen = shown;
}

void TfrmMain::showKeyboardIfChosen()
{
    if (m_keyboardChosen)
        setKeyboardShown(true);
}

void TfrmMain::focusAfterKeyboard()
{
    // A visible save button means the customer form is being edited; otherwise focus goes to the
    // card input.
    auto *save = findChild<QPushButton *>(QStringLiteral("btnSave"));
    if (save && save->isVisible() && m_pnlCustomer) {
        // The customer panel's last focused field; else the surname.
        m_pnlCustomer->focusLastField();
        return;
    }
    focusCardInput();
}

// ------------------------------------------------------------------ idle-screen logo

void TfrmMain::imageButtonClicked()
{
    // The environment's chooseLogoFile replaces the file dialog when set; an empty result means
    // nothing was chosen.
    const QString chosen = m_env.chooseLogoFile
        ? m_env.chooseLogoFile(this)
        : QFileDialog::getOpenFileName(this, QString(), QString(), kPictureFilter);
    if (chosen.isEmpty())
        return;
    // Read first: the chosen file may be one of the logos about to be replaced.
    QFile source(chosen);
    // A file that cannot be opened reads as empty and is reported as unreadable.
    const QByteArray bytes = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
    QPixmap picture;
    if (bytes.isEmpty() || !picture.loadFromData(bytes)) {
        framework::TPDialog::Message(kPictureUnreadable.pick(m_settings.LanguageId) + chosen);
        return;
    }
    // The picture is shown before it is stored, so it appears even when saving fails.
    m_imgLogo->setPicture(picture);
    placeLogo();
    m_imgLogo->show();

    const QDir folder(m_env.folder.path(QStringLiteral("settings")));
    folder.mkpath(QStringLiteral("."));
    // All three logo names are removed so the start-up finds only the new one.
    for (const char *extension : {"bmp", "jpg", "png"})
        QFile::remove(folder.filePath(QStringLiteral("logo.") + QLatin1String(extension)));
    const QString suffix = storedLogoSuffix(chosen);
    const QString target = folder.filePath(QStringLiteral("logo.") + suffix);
    const QString chosenSuffix = QFileInfo(chosen).suffix().toLower();
    bool saved = false;
    // Matching types copy the original bytes unchanged, a ".jpeg" stored as ".jpg" included; any
    // other type, such as ".ico", is re-encoded as PNG.
    if (chosenSuffix == suffix || (chosenSuffix == QLatin1String("jpeg") && suffix == QLatin1String("jpg"))) {
        QFile out(target);
        saved = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    } else {
        saved = picture.save(target, "PNG");
    }
    // logoFile only changes when the logo was saved.
    if (saved)
        m_settings.logoFile = target;
    else
        framework::TPDialog::Message(kLogoNotSaved.pick(m_settings.LanguageId) + target);
    // Cleared so that fadeInLogo treats the new logo as not yet shown.
    m_logoShown = false;
    fadeInLogo();
}

// ------------------------------------------------------------------ exit and program end

bool TfrmMain::confirmExit()
{
    const QString question = mainloop::exitQuestion(m_settings.LanguageId, m_settings.ProjectCode, m_settings.title);
    return framework::TPDialog::Question(question) == framework::mrOk;
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    // A close from the window manager asks like the window bar's Exit; once the program ends
    // (the bar's Exit was confirmed) the window simply closes.
    if (m_ending) {
        event->accept();
        return;
    }
    // The question waits until a service call that is waiting has ended.
    if (framework::deferredUntilServiceCallEnds(this, [this] { close(); })) {
        event->ignore();
        return;
    }
    // ProgramEnd sets m_ending before the program ends, so any later close event is accepted
    // without asking.
    if (confirmExit()) {
        ProgramEnd();
        event->accept();
        endProgram(0);
    } else {
        event->ignore();
    }
}

void TfrmMain::ProgramEnd()
{
    // m_ended keeps the ending steps to a single run, however often this is called.
    if (m_ended)
        return;
    m_ending = true;
    m_ended = true;
    // The environment's endCameraReader is used when set; otherwise the camera reader's processes
    // are ended by program name.
    if (m_env.endCameraReader)
        m_env.endCameraReader();
    else
        mainloop::endOwnProcesses(QString::fromUtf16(mainloop::kCameraReaderProgram));
    SettingsFile file(m_env.folder.settingsFile());
    // The keyboard is only written into an existing settings file; while parked, its saved left
    // edge is stored instead of its current x.
    if (file.exists()) {
        const int left = m_keyboardParked ? m_keyboardLeft : m_pnlKeyboard->x();
        showWriteError(mainloop::writeKeyboard(file, m_keyboardChosen, left, m_pnlKeyboard->y()));
    }
    // Emitted last, after the camera reader has ended and the keyboard was written.
    Q_EMIT programEnding();
}

} // namespace terminal
