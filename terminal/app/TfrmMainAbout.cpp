// The main window's about box: the window bar's about button opens it over a veil, except while
// a booking runs. The box itself is about::showAboutBox.
#include "TfrmMain.h"

#include "Branding.h"

#include <AboutBox.h>
#include <TfrmTransact.h>

#include <calls/ServiceCallWait.h>
#include <frame/TPWindowBar.h>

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
    about::showAboutBox({m_settings.title, m_settings.LanguageId, m_settings.ProjectCode}, m_env.folder.root(),
                        brandPicture, this);
}

} // namespace terminal
