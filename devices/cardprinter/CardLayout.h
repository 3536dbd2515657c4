#pragma once

#include "CardName.h"

#include <SettingsFile.h>

#include <QString>

#include <optional>
#include <string>

namespace devices {

enum class CardAlign { Left, Center, Right };

// The card printer's layout as Settings/Settings.ini keeps it: read by key name anywhere in the
// file, written into the sections [Font] and [Text].
struct CardLayout {
    std::optional<QString> fontName; // nothing: the window's own font
    int fontSize = 10;
    bool bold = false;
    bool italic = false;
    QString color;                   // written only; the label starts black
    CardAlign align = CardAlign::Center;
    int posX = 100;
    bool posXSet = false; // PosX was in the file as a number: the label's left as last placed
    int posY = 100;
    std::optional<std::string> posYText; // PosY as written, for the project that reads it itself
    int margin = 20;
    std::optional<QString> sampleName; // nothing: the window's own sample text
    int nameDisplay = kDefaultNameDisplay;

    bool operator==(const CardLayout &) const = default;
};

// "Left", "Center" or "Right" exactly; anything else is Center.
CardAlign parseCardAlign(std::string_view text);
QString cardAlignText(CardAlign align);

// "1".."4" are the name display modes 0..3; anything else is the default mode.
int nameDisplayFromSetting(std::string_view text);

CardLayout readCardLayout(const terminal::SettingsFile &file);
terminal::WriteResult writeCardLayout(terminal::SettingsFile &file, const CardLayout &layout);

} // namespace devices
