#pragma once

#include "TDTMessager.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace messenger {

class ReaderLauncher;
class TCam;

// How the terminal keeps the camera reader running in camera mode: showing and hiding it, the
// two-second lookup pause, "Kill camera...", the watch that brings back a reader that ended
// without being told, and its end with the terminal. Decoded texts arrive as codeReceived.
class CameraReaderControl : public QObject
{
    Q_OBJECT

public:
    static constexpr int kLookupPauseMs = 2000; // TimerWebCam
    static constexpr int kWatchMs = 30;         // timerScanWerFault
    // Readers that end one after the other without a word are not started again.
    static constexpr int kSilentEndsBeforeGivingUp = 3;

    CameraReaderControl(std::unique_ptr<ReaderLauncher> launcher, QObject *parent = nullptr,
                        QString readerName = QString::fromUtf16(kReaderName));
    ~CameraReaderControl() override;

    // Whether a reader that ended may be shown again now (the main form on screen, the customer
    // panel hidden). Always when not set.
    void setMayShowAgain(std::function<bool()> mayShowAgain) { m_mayShowAgain = std::move(mayShowAgain); }
    // How "Kill camera..." ends every camera reader process; this user's by /proc when not set.
    void setEndEveryReader(std::function<void()> endEveryReader) { m_endEveryReader = std::move(endEveryReader); }

    // End of start-up: a reader left over from a terminal that crashed (it holds the reader's
    // name, so every new reader would end at once) is ended; the watch starts and the reader is
    // shown.
    void begin();
    // The first show creates the controller, which starts the reader; later ones start it when it
    // is gone and tell it to show its window. Either way no card is on screen any more.
    void show();
    void hide();
    // Every card lookup asks first: false while the lookup pause runs (the lookup is dropped);
    // otherwise the reader hides and the pause starts.
    bool lookupMayStart();
    // "Kill camera...": ends every camera reader process of this user; the next show starts it,
    // also after the terminal gave up on a reader that kept ending.
    void killReaders();
    // Program end: the reader ends and nothing starts it again.
    void end();

    bool lookupPaused() const { return m_lookupPause.isActive(); }
    TCam *cam() const { return m_cam.get(); }

    // The status line's text when the reader's program could not be started.
    static QString notStartedStatus(int language);
    // The status line's text when readers kept ending right after their start.
    static QString keepsEndingStatus(int language);
    bool gaveUp() const { return m_gaveUp; }

signals:
    void codeReceived(const QString &text);
    void readerNotStarted();
    void readerKeepsEnding();

private:
    void watch();
    void passOn(const QString &text);
    void endEveryReader();

    std::unique_ptr<ReaderLauncher> m_launcher;
    QString m_readerName;
    std::unique_ptr<TCam> m_cam;
    std::function<bool()> m_mayShowAgain;
    std::function<void()> m_endEveryReader;
    QTimer m_lookupPause;
    QTimer m_watch;
    // The code of the card on screen: the same code again is no new card. Cleared when the
    // reader is shown again (the card has left the screen).
    QString m_codeOnScreen;
    bool m_showAfterEnd = false;
    int m_silentEnds = 0;
    bool m_gaveUp = false;
    bool m_ended = false;
};

} // namespace messenger
