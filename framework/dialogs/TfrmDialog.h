#pragma once

#include "DialogRequest.h"
#include "frame/TfrmBasicFooter.h"

class QLabel;
class QScreen;
class QTextEdit;
class QTimer;
class QToolButton;

namespace framework {

// The message dialog's window: a movable window bar with Exit only, one of the pictures
// imgMessage, imgInformation, imgQuestion, the read-only text memText (navy Arial), the
// clipboard button btnClipboard and a footer. Timers (objectNames): tmrBlink 500 ms,
// tmrAutoClose, tmrDefaultOk 50 ms, tmrKeyGuard 200 ms.
//
// Keys, on release: Enter answers Ok (1), Escape answers Cancel (2); releases within the
// first 200 ms are ignored. The bar's Exit answers Cancel. Tab leaves the buttons alone.
class TfrmDialog : public TfrmBasicFooter {
    Q_OBJECT
public:
    static constexpr int kBlinkMs = 500;
    static constexpr int kDefaultOkMs = 50;
    static constexpr int kKeyGuardMs = 200;

    explicit TfrmDialog(QWidget *parent = nullptr);

    // Sets everything afresh for one message: buttons, text, font, size, position, look.
    void prepare(const DialogRequest &request, int language);

    QString text() const { return m_text; }
    bool keyGuardActive() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterReleased() override;
    void escapePressed() override;
    void escapeReleased() override;
    // Enter always answers Ok here, so Tab does not move the highlight to another button.
    void tabPressed() override {}

private:
    QTimer *makeTimer(const QString &objectName, int interval, bool singleShot);
    void setText(const QString &text, const QScreen *screen, int messageWidth);
    void placeWindow(const QWidget *target, const QScreen *screen);
    void takeBarLook(const QString &caption);
    void showPicture(MessageType type);
    void layoutBody();

    QLabel *m_imgMessage = nullptr;
    QLabel *m_imgInformation = nullptr;
    QLabel *m_imgQuestion = nullptr;
    QTextEdit *m_memText = nullptr;
    QToolButton *m_btnClipboard = nullptr;
    QTimer *m_tmrBlink = nullptr;
    QTimer *m_tmrAutoClose = nullptr;
    QTimer *m_tmrDefaultOk = nullptr;
    QTimer *m_tmrKeyGuard = nullptr;

    QString m_text;
    MessageType m_type = MessageType::Msg;
    int m_autoCloseSeconds = 0;
    bool m_escapeDown = false;
    int m_enterResult = 0; // what Return answers
};

} // namespace framework
