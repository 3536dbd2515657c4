/*
 * Probes the workstation, overlays the caller's title, language and project code on those facts,
 * builds the box's texts for the system locale and shows the window behind a veil over parent.
 */
#include "AboutBox.h"

#include "AboutProbe.h"
#include "TfrmAbout.h"

#include <dialogs/ShowVeiled.h>
#include <frame/TPWindowBar.h>

#include <QCoreApplication>
#include <QLocale>

namespace about {

void showAboutBox(const AboutSettings &settings, const QString &programFolder, const PictureLoader &picture,
                  QWidget *parent)
{
    AboutFacts facts = probeAboutFacts(QCoreApplication::applicationFilePath(), programFolder);
    facts.title = settings.title;
    facts.language = settings.language;
    facts.projectCode = settings.projectCode;
    const AboutView view = aboutView(facts, QLocale());
    TfrmAbout window(view, picture(view.logo), parent);
    // Empty unless the project has its own window-bar logo and no edition applies.
    if (!view.windowBarLogo.isEmpty()) {
        window.windowBar()->setGlyph(picture(view.windowBarLogo));
        window.windowBar()->setShowGlyph(true);
    }
    framework::ShowVeiled(&window, parent);
}

} // namespace about
