/*
 * Turns probed facts into the about box's texts: labels by language number, sizes as cut
 * megabytes, and contact, logo and rights lines chosen from the tables in AboutData. aboutView is
 * the entry point. It calls formatMegabytes for both sizes, editionOf on the file name, and
 * contactFor, which lets an edition's contact take precedence over the language's distributor.
 * Languages and names with no matching row fall back to the English design labels and the maker's
 * rows.
 */
#include "AboutFacts.h"

#include "AboutData.h"

#include <ProjectCodeList.h>

#include <array>

namespace about {
namespace {

// The labels of a language; the space labels are followed by the drive and ")".
struct LabelRow {
    int language;
    const char16_t *version; // nullptr keeps "Version"
    const char16_t *freeSpace;
    const char16_t *totalSpace;
};

// Languages missing here, such as 4 and 5, keep the design labels below, which carry no drive.
constexpr std::array<LabelRow, 5> kLabels{{
    {0, u"Versie", u"Vrije ruimte (", u"Beschikbaar ("},
    {1, nullptr, u"Free space (", u"Total space ("},
    {2, u"Verzija", u"Slobodan prostor (", u"Ukupan prostor ("},
    {3, u"Razlicica", u"Nezaseden prostor(", u"Skupni prostor ("},
    {6, u"Versione", u"Spazio libero (", u"Spazio totale ("},
}};

constexpr char16_t kDesignVersion[] = u"Version";
constexpr char16_t kDesignFreeSpace[] = u"Free space";
constexpr char16_t kDesignTotal[] = u"Available";

constexpr qint64 kTenthOfAMillion = 100000;

Contact contactOf(const data::ContactRow &row)
{
    return {QString::fromUtf16(row.email), QString::fromUtf16(row.phone), QString::fromUtf16(row.url)};
}

const data::EditionRow *editionRow(Edition edition)
{
    for (const data::EditionRow &row : data::kEditions)
        if (row.edition == edition)
            return &row;
    return nullptr;
}

} // namespace

QString formatMegabytes(qint64 bytes, const QLocale &locale)
{
    if (bytes < 0)
        return {};
    // Integer division cuts: 999999999 bytes give 9999 tenths, so 999 and 9, never rounded up to
    // 1000,0.
    const qint64 tenths = bytes / kTenthOfAMillion;
    // Only the whole part gets the locale's group separators; 12345 tenths become 1234 and 5,
    // "1.234,5 Mb" in Dutch.
    return locale.toString(tenths / 10) + locale.decimalPoint() + QString::number(tenths % 10) + QStringLiteral(" Mb");
}

Edition editionOf(const QString &programFileName)
{
    for (const data::EditionRow &row : data::kEditions)
        if (programFileName.contains(QString::fromUtf16(row.word), Qt::CaseInsensitive))
            return row.edition;
    return Edition::Standard;
}

Contact contactFor(int language, const std::string &projectCode, Edition edition)
{
    if (const data::EditionRow *row = editionRow(edition))
        return contactOf(row->contact);
    // Codes shorter than three characters count as not having 5 there.
    const bool fiveAsThirdDigit = projectCode.size() > 2 && projectCode[2] == '5';
    for (const data::DistributorRow &row : data::kDistributors)
        if (row.language == language && (language != 2 || row.fiveAsThirdDigit == fiveAsThirdDigit))
            return contactOf(row.contact);
    return contactOf(data::kMaker);
}

AboutView aboutView(const AboutFacts &facts, const QLocale &locale)
{
    AboutView v;
    v.lblProgram = facts.title;
    v.lblBuildinfo = facts.version;
    v.lblCompileDate = facts.fileDate.isValid() ? facts.fileDate.toString(QStringLiteral("d-M-yyyy")) : QString();
    v.lblWindows = facts.systemName;
    v.lblRelease = QString::fromUtf16(kDesignVersion);
    v.lbl_FreeSpace = QString::fromUtf16(kDesignFreeSpace);
    v.lbl_Total = QString::fromUtf16(kDesignTotal);
    for (const LabelRow &row : kLabels) {
        if (row.language != facts.language)
            continue;
        if (row.version)
            v.lblRelease = QString::fromUtf16(row.version);
        // An empty drive, when the probe could not read the file system, leaves labels ending in
        // "()".
        const QString drive = facts.drive + QLatin1Char(')');
        v.lbl_FreeSpace = QString::fromUtf16(row.freeSpace) + drive;
        v.lbl_Total = QString::fromUtf16(row.totalSpace) + drive;
    }
    v.lblFreeSpace = formatMegabytes(facts.freeBytes, locale);
    v.lblTotal = formatMegabytes(facts.totalBytes, locale);

    const Edition edition = editionOf(facts.programFileName);
    v.contact = contactFor(facts.language, facts.projectCode, edition);
    v.logo = QString::fromUtf16(data::kMakerLogo);
    v.lblYears = QString::fromUtf16(data::kMakerRights);
    if (const data::EditionRow *row = editionRow(edition)) {
        v.logo = QString::fromUtf16(row->logo);
        if (row->rights)
            v.lblYears = QString::fromUtf16(row->rights);
    } else {
        // An edition keeps windowBarLogo empty even when its project code is listed.
        for (const data::ProjectLogoRow &row : data::kProjectLogos)
            if (row.projectCode == facts.projectCode)
                v.windowBarLogo = QString::fromUtf16(row.logo);
    }
    return v;
}

std::vector<std::string_view> aboutProjectCodes()
{
    return projects::projectCodesOf(data::kProjectLogos, &data::ProjectLogoRow::projectCode);
}

} // namespace about
