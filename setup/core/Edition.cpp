/*
 * Decides which product edition an installer installs by testing its file name against a fixed,
 * ordered table of name fragments. The first fragment found selects that row's Edition; when none
 * is found, the default product is used.
 */
#include "Edition.h"

#include <array>

namespace setup {
namespace {

// A name fragment, whether case counts when matching it, and the edition it selects.
struct EditionRow {
    const char16_t *nameContains;
    Qt::CaseSensitivity matching;
    Edition edition;
};

// The first row whose word the installer's name contains wins; the plain product otherwise.
const std::array<EditionRow, 3> &editionRows()
{
    // Fields in order: the product file name, display name, application title, German-only flag
    // and rights-line flag. Only the first fragment is matched case-sensitively. A name holding
    // two fragments takes the earlier row.
    static const std::array<EditionRow, 3> rows{{
        {u"Tessaro", Qt::CaseSensitive,
         {QStringLiteral("TessaroConnect"), QStringLiteral("Tessaro Connect"),
          QStringLiteral("Tessaro Connect Installation"), true, true}},
        {u"Harbourline", Qt::CaseInsensitive,
         {QStringLiteral("Harbourline"), QStringLiteral("Harbourline"), QStringLiteral("Harbourline Installation"),
          false, false}},
        {u"Ledgerview", Qt::CaseInsensitive,
         {QStringLiteral("Ledgerview light version"), QStringLiteral("Ledgerview light version"),
          QStringLiteral("Ledgerview light Installation"), false, false}},
    }};
    return rows;
}

} // namespace

Edition editionOf(const QString &installerFileName)
{
    for (const EditionRow &row : editionRows())
        if (installerFileName.contains(QString::fromUtf16(row.nameContains), row.matching))
            return row.edition;
    // The default edition has an empty title, so the installer keeps its own; it is not fixed to
    // German and it shows the rights line.
    return {QStringLiteral("Stampwise"), QStringLiteral("Stampwise"), QString(), false, true};
}

} // namespace setup
