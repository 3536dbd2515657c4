#include "PhotoTexts.h"

#include <LanguageTexts.h>

#include <algorithm>
#include <array>

namespace devices {
namespace {

struct HintRow {
    std::array<int, 3> languages; // -1: none
    const char16_t *capture;
    const char16_t *save;
    const char16_t *browse;
    const char16_t *remove;
};

// The panel's own hints, kept by languages without a row.
constexpr HintRow kDesign{{-1, -1, -1}, u"Foto maken...", u"Foto opslaan...", u"Bladeren naar afbeelding...",
                          u"Afbeelding verwijderen..."};
constexpr HintRow kHints[] = {
    {{0, -1, -1}, u"Afbeelding maken...", u"Afbeelding opslaan...", u"Afbeedling openen...", kDesign.remove},
    {{1, 3, 4}, u"Capture image...", u"Save image...", u"Browse for image...", u"Delete image..."},
    {{2, -1, -1}, u"Slikaj...", u"Sacuvaj sliku...", u"Browse for image...", u"Obrisati sliku..."},
};

constexpr terminal::LanguageTexts kDeleteQuestion{{u"Afbeelding verwijderen?", u"Delete picture?"}};
constexpr terminal::LanguageTexts kNoCamera{{u"Geen camera gevonden", u"No camera found"}};

} // namespace

PhotoHints photoHints(int language)
{
    const HintRow *row = &kDesign;
    for (const HintRow &candidate : kHints)
        if (std::find(candidate.languages.begin(), candidate.languages.end(), language) != candidate.languages.end())
            row = &candidate;
    return {QString::fromUtf16(kStartWebcamHint), QString::fromUtf16(row->capture), QString::fromUtf16(row->save),
            QString::fromUtf16(row->browse), QString::fromUtf16(row->remove)};
}

QString deletePhotoQuestion(int language)
{
    return kDeleteQuestion.pick(language);
}

QString noCameraText(int language)
{
    return kNoCamera.pick(language);
}

} // namespace devices
