#pragma once

#include "AboutFacts.h"

#include <frame/TfrmBasicFooter.h>

#include <QPixmap>
#include <QUrl>

#include <functional>

class QLabel;
class QTimer;

namespace framework {
class TPFade;
}

namespace about {

// The about box: program, version and file date, the system with the size and free space of the
// program's file system, the rights line and the distributor's contact lines (the e-mail and web
// lines open the system's handler), a logo that fades in. Ok, Enter and Escape close it; the
// window manager's close (Alt+F4) does not.
class TfrmAbout : public framework::TfrmBasicFooter {
    Q_OBJECT
public:
    explicit TfrmAbout(const AboutView &view, const QPixmap &logo = {}, QWidget *parent = nullptr);

    // Opens a link; the system's default handler unless set (tests). A failure is ignored.
    void setLinkOpener(std::function<bool(const QUrl &)> opener) { m_openLink = std::move(opener); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void escapePressed() override;

private:
    QLabel *addLine(QWidget *parent, const char *name, const QString &text);

    AboutView m_view;
    std::function<bool(const QUrl &)> m_openLink;
    QLabel *m_lblEmailAddress = nullptr;
    QLabel *m_lblUrl = nullptr;
    framework::TPFade *m_imgLogo = nullptr;
    QTimer *m_tmrLogo = nullptr;
};

} // namespace about
