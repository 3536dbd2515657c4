/*
 * Reads and writes the card printer layout in a settings file. Reading starts from CardLayout's
 * defaults and replaces a field only when its key is present; numbers also go through protocol's
 * range-checked conversion. Writing puts the font keys under [Font] and the placing keys under
 * [Text]. It stops at the first failed write and returns that result.
 */
#include "CardLayout.h"

#include <CodePage.h>
#include <ReplyList.h>

#include <array>

namespace devices {
namespace {

// Places on the card's preview, in pixels; a little beyond the card is allowed, never more.
constexpr protocol::IntRange kPositionRange{-1000, 1000};
// Font sizes are limited to 1 to 200.
constexpr protocol::IntRange kFontSizeRange{1, 200};

struct AlignName {
    CardAlign align;
    const char *text;
};
// One table serves both parseCardAlign and cardAlignText, so for the three values the two stay
// inverse.
constexpr std::array<AlignName, 3> kAlignNames{{
    {CardAlign::Left, "Left"},
    {CardAlign::Center, "Center"},
    {CardAlign::Right, "Right"},
}};

int number(const terminal::SettingsFile &file, std::string_view key, int fallback, protocol::IntRange range)
{
    const std::optional<std::string> value = file.keyValue(key);
    // A missing key returns the fallback, which readCardLayout passes as the field's current
    // value, so the struct default survives.
    return value ? protocol::toIntDefault(*value, fallback, range) : fallback;
}

std::optional<QString> text(const terminal::SettingsFile &file, std::string_view key)
{
    const std::optional<std::string> value = file.keyValue(key);
    if (!value)
        return std::nullopt;
    // A missing key stays nullopt so the window falls back to its own font or sample text; present
    // values are converted from the file's encoding.
    return terminal::fromWire(*value);
}

} // namespace

CardAlign parseCardAlign(std::string_view text)
{
    for (const AlignName &name : kAlignNames)
        if (text == name.text)
            return name.align;
    // Unknown or differently cased text falls back to Center, the struct's default.
    return CardAlign::Center;
}

QString cardAlignText(CardAlign align)
{
    for (const AlignName &name : kAlignNames)
        if (name.align == align)
            return QString::fromLatin1(name.text);
    return QStringLiteral("Center");
}

int nameDisplayFromSetting(std::string_view text)
{
    const std::optional<int> value = protocol::readInt(text, {1, 4});
    // Stored 1-based, used 0-based: "3" becomes mode 2.
    return value ? *value - 1 : kDefaultNameDisplay;
}

CardLayout readCardLayout(const terminal::SettingsFile &file)
{
    CardLayout layout;
    layout.fontName = text(file, "Name");
    layout.fontSize = number(file, "Size", layout.fontSize, kFontSizeRange);
    // Only exactly "1" counts as on; "true", "2" or a missing key all read as off.
    layout.bold = file.keyValue("Bold").value_or(std::string()) == "1";
    layout.italic = file.keyValue("Italic").value_or(std::string()) == "1";
    // A missing Align keeps Center; present but unknown text also yields Center through
    // parseCardAlign.
    if (const std::optional<std::string> align = file.keyValue("Align"))
        layout.align = parseCardAlign(*align);
    layout.posY = number(file, "PosY", layout.posY, kPositionRange);
    // The raw PosY text is kept beside the parsed number, nullopt when the key is missing.
    layout.posYText = file.keyValue("PosY");
    layout.posX = number(file, "PosX", layout.posX, kPositionRange);
    // posXSet tells whether PosX itself read as a number within ±1000, not whether posX differs
    // from its default of 100.
    layout.posXSet = protocol::readInt(file.keyValue("PosX").value_or(std::string()), kPositionRange).has_value();
    layout.margin = number(file, "Marge", layout.margin, kPositionRange);
    layout.sampleName = text(file, "SampleName");
    if (const std::optional<std::string> mode = file.keyValue("Namedisplay"))
        layout.nameDisplay = nameDisplayFromSetting(*mode);
    return layout;
}

terminal::WriteResult writeCardLayout(terminal::SettingsFile &file, const CardLayout &layout)
{
    // Flags are written as "1" or "0", the form the reader accepts.
    const auto flag = [](bool on) { return std::string(on ? "1" : "0"); };
    const std::pair<const char *, std::string> font[] = {
        {"Name", terminal::toWire(layout.fontName.value_or(QString()))},
        {"Size", std::to_string(layout.fontSize)},
        {"Bold", flag(layout.bold)},
        {"Italic", flag(layout.italic)},
        {"Color", terminal::toWire(layout.color)},
    };
    // nameDisplay + 1 turns the 0-based mode back into the 1-based setting.
    const std::pair<const char *, std::string> placing[] = {
        {"Align", cardAlignText(layout.align).toStdString()},
        {"PosY", std::to_string(layout.posY)},
        {"PosX", std::to_string(layout.posX)},
        {"Marge", std::to_string(layout.margin)},
        {"SampleName", terminal::toWire(layout.sampleName.value_or(QString()))},
        {"Namedisplay", std::to_string(layout.nameDisplay + 1)},
    };
    // A failed write returns at once, leaving the keys already written in place; the font keys go
    // first, then the placing keys.
    for (const auto &[key, value] : font)
        if (terminal::WriteResult written = file.writeValue("Font", key, value); !written)
            return written;
    for (const auto &[key, value] : placing)
        if (terminal::WriteResult written = file.writeValue("Text", key, value); !written)
            return written;
    // Reaching here means every write succeeded.
    return {};
}

} // namespace devices
