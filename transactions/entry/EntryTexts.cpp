/*
 * Chooses the panel's captions from the per-language tables, checking the project deviations first
 * so that they can replace or blank the table text.
 */
#include "EntryTexts.h"

#include <ProjectDeviations.h>

namespace transactions {

QString entryLabel(EntryMode mode, int language, const ProjectDeviations &deviations, bool applyingCaptions)
{
    // With the points label on, whole-number entry in language 0 while captions are applied still
    // reads "Punten", but in language 1 it falls through to the table and reads "Number".
    if (deviations.pointsLabel && (mode == EntryMode::Cents || (applyingCaptions && language == 0)))
        return QString::fromUtf16(entrytexts::kPointsLabel);
    return (mode == EntryMode::Cents ? entrytexts::kCentsLabel : entrytexts::kWholeNumberLabel).pick(language);
}

QString directionLabel(bool add, int language, const ProjectDeviations &deviations)
{
    if (add && deviations.noAddDirectionLabel)
        return {};
    return (add ? entrytexts::kAddDirection : entrytexts::kSubtractDirection).pick(language);
}

} // namespace transactions
