/*
 * Builds the name printed on a card from the holder's name parts. cardName picks the parts for a
 * display mode, and salutation supplies a gendered title looked up by language. joined trims each
 * part, drops the empty ones and joins the rest with single blanks.
 */
#include "CardName.h"

#include <QStringList>

#include <array>

namespace devices {
namespace {

struct SalutationRow {
    int language;
    const char16_t *male;
    const char16_t *female;
};

constexpr std::array<SalutationRow, 3> kSalutations{{
    {0, u"De heer", u"Mevrouw"},
    {1, u"Mr.", u"Mrs."},
    {4, u"Herr", u"Frau"},
}};

constexpr int kMale = 1;
constexpr int kFemale = 2;

// Example: {" Jan ", "", "de", "Vries "} gives "Jan de Vries"; all parts empty gives an empty
// string.
QString joined(std::initializer_list<QString> parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            kept.append(trimmed);
    }
    return kept.join(QLatin1Char(' '));
}

} // namespace

QString salutation(int genderIndex, int language)
{
    // Any gender other than 1 or 2 gives no salutation, which joined then leaves out of the name.
    if (genderIndex != kMale && genderIndex != kFemale)
        return {};
    for (const SalutationRow &row : kSalutations)
        if (row.language == language)
            return QString::fromUtf16(genderIndex == kMale ? row.male : row.female);
    return {};
}

QString cardName(int mode, const CardHolderName &h, int language)
{
    switch (mode) {
    case kFirstNameMode:
        return joined({h.firstName, h.namePrefix, h.surname});
    case kInitialsMode:
        return joined({h.initials, h.namePrefix, h.surname});
    case kFirstNameOrInitialsMode:
        // A first name of only blanks counts as empty, so the initials stand in for it.
        return joined({h.firstName.trimmed().isEmpty() ? h.initials : h.firstName, h.namePrefix, h.surname});
    case kSalutationMode:
        return joined({salutation(h.genderIndex, language), h.initials, h.namePrefix, h.surname});
    default:
        return {};
    }
}

} // namespace devices
