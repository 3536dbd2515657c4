#pragma once

#include <QObject>

#include <span>

namespace terminal {

// What a caption line sets on its widget.
enum class CaptionRole {
    Text, // label, button, check box and group-box caption; placeholder of an edit field
    Hint, // tool tip
};

// When a caption line applies; the main form tells its state in CaptionState.
enum class CaptionWhen { Always, Entrance, NotEntrance, SoundOn, SoundOff };

struct CaptionState {
    bool entrance = false; // programtype "entrance": visits instead of transactions
    bool soundOn = true;
};

// One caption: the working-table line `line` goes to the widget named `objectName`.
struct CaptionEntry {
    const char *objectName;
    int line;
    CaptionRole role = CaptionRole::Text;
    CaptionWhen when = CaptionWhen::Always;
};

// The entries of a pick list: an optional empty first entry, then lines firstLine..lastLine.
struct ListCaptionEntry {
    const char *objectName;
    bool leadingEmpty;
    int firstLine;
    int lastLine;
};

// Captions of the main form (customer panel, special panel, main buttons).
std::span<const CaptionEntry> mainFormCaptions();
std::span<const ListCaptionEntry> mainFormListCaptions();

// Applies the working table (Translations.h) to the widgets below `root` by objectName. Every
// widget of that name is set; names without a widget are skipped, so screens may be added later.
// A relabelled list keeps its selected row.
void applyCaptions(QObject *root, std::span<const CaptionEntry> captions,
                   std::span<const ListCaptionEntry> lists, const CaptionState &state);

// The main form's captions.
void applyCaptions(QObject *root, const CaptionState &state = {});

} // namespace terminal
