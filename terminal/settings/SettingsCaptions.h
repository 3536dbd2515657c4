#pragma once

#include <QString>

namespace terminal {

// Captions of the settings dialog in one language.
struct SettingsDialogCaptions {
    QString title;
    QString printInvoice;
    QString layout;
    QString close;
    QString ok;
};

// Languages without a caption of their own get the English one.
SettingsDialogCaptions settingsDialogCaptions(int language);

} // namespace terminal
