// The main window's about box: the window bar's about button opens it over a veil, except while
// a booking runs.
#include "TfrmMain.h"

#include "Branding.h"

#include <AboutProbe.h>
#include <TfrmAbout.h>
#include <TfrmTransact.h>

#include <calls/ServiceCallWait.h>
#include <dialogs/ShowVeiled.h>
#include <frame/TPWindowBar.h>

#include <QCoreApplication>

namespace terminal {

void TfrmMain::buildAboutButton()
{
    m_bar->setShowBtnCopyright(true);
    m_bar->setOnCopyright([this] { showAbout(); });
}

void TfrmMain::showAbout()
{
    if ((m_transact && m_transact->busy()) || framework::serviceCallInProgress())
        return;
    about::AboutFacts facts = about::probeAboutFacts(QCoreApplication::applicationFilePath(), m_env.folder.root());
    facts.title = m_settings.title;
    facts.language = m_settings.LanguageId;
    facts.projectCode = m_settings.ProjectCode;
    const about::AboutView view = about::aboutView(facts, QLocale());
    about::TfrmAbout window(view, brandPicture(view.logo), this);
    if (!view.windowBarLogo.isEmpty()) {
        window.windowBar()->setGlyph(brandPicture(view.windowBarLogo));
        window.windowBar()->setShowGlyph(true);
    }
    framework::ShowVeiled(&window, this);
}

} // namespace terminal
