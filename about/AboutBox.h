#pragma once

#include <QPixmap>
#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace about {

// The terminal's settings the about box shows.
struct AboutSettings {
    QString title;
    int language = 1;
    std::string projectCode;
};

// Draws the picture for a logo's text.
using PictureLoader = std::function<QPixmap(const QString &text)>;

// Probes this workstation (the running program, the program folder's file system), builds the
// box's texts for the settings and shows the about box over a veil on parent until it closes.
// The project's own window-bar logo, when it has one, shows as the box's glyph.
void showAboutBox(const AboutSettings &settings, const QString &programFolder, const PictureLoader &picture,
                  QWidget *parent);

} // namespace about
