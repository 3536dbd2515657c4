// The about box's texts without a screen: labels per language, contact data per language,
// project and edition, and the space in Mb at the borders of its cut.
#include <AboutData.h>
#include <AboutFacts.h>

#include <gtest/gtest.h>

using namespace about;

namespace {

// Dutch groups with "." and uses "," as the decimal sign, and English does the reverse, so the
// same byte count checks both.
const QLocale kDutch(QLocale::Dutch, QLocale::Netherlands);
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);

TEST(AboutSpace, MillionsWithOneDecimalCutInTheLocalesSeparators)
{
    // Each case holds a byte count, a locale and the expected text; 99999 gives 0,0 and 100000
    // gives 0,1 at the border of a cut tenth, while 999999999 and 1000000000 straddle the first
    // thousands separator.
    const struct {
        qint64 bytes;
        const QLocale &locale;
        const char *expected;
    } cases[] = {
        {1234567890, kDutch, "1.234,5 Mb"},
        {999999999, kDutch, "999,9 Mb"},     // cut, never rounded up to 1.000,0
        {1000000000, kDutch, "1.000,0 Mb"},  // the first thousands separator
        {99999, kDutch, "0,0 Mb"},
        {100000, kDutch, "0,1 Mb"},
        {0, kDutch, "0,0 Mb"},
        {1234567890, kEnglish, "1,234.5 Mb"},
        {4000000000000, kEnglish, "4,000,000.0 Mb"}, // beyond 32 bits
    };
    for (const auto &c : cases)
        EXPECT_EQ(formatMegabytes(c.bytes, c.locale), QString::fromUtf8(c.expected)) << c.bytes;
    // -1 is the probe's unknown size and must give empty text.
    EXPECT_EQ(formatMegabytes(-1, kDutch), QString()) << "unknown";
}

// Builds facts with fixed values, varying only the language, project code and program file name;
// the default name holds no edition word, so the standard edition applies.
AboutFacts facts(int language, std::string project = "123456", QString program = QStringLiteral("stampwise"))
{
    AboutFacts f;
    f.title = QStringLiteral("Stampwise");
    f.version = QStringLiteral("1.0.0.1");
    f.fileDate = QDate(2024, 3, 5);
    f.programFileName = std::move(program);
    f.systemName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    f.drive = QStringLiteral("/");
    // These sizes give the "999,9 Mb" and "1.234,5 Mb" checked at the end of LabelsPerLanguage.
    f.freeBytes = 999999999;
    f.totalBytes = 1234567890;
    f.language = language;
    f.projectCode = std::move(project);
    return f;
}

// Languages 4 and 5 have no label row and keep the design labels without a drive; the others
// append the drive "/" and ")".
TEST(AboutView, LabelsPerLanguage)
{
    const struct {
        int language;
        const char *version;
        const char *freeSpace;
        const char *total;
    } cases[] = {
        {0, "Versie", "Vrije ruimte (/)", "Beschikbaar (/)"},
        {1, "Version", "Free space (/)", "Total space (/)"},
        {2, "Verzija", "Slobodan prostor (/)", "Ukupan prostor (/)"},
        {3, "Razlicica", "Nezaseden prostor(/)", "Skupni prostor (/)"},
        {4, "Version", "Free space", "Available"},
        {5, "Version", "Free space", "Available"},
        {6, "Versione", "Spazio libero (/)", "Spazio totale (/)"},
    };
    for (const auto &c : cases) {
        const AboutView v = aboutView(facts(c.language), kDutch);
        EXPECT_EQ(v.lblRelease, QString::fromUtf8(c.version)) << c.language;
        EXPECT_EQ(v.lbl_FreeSpace, QString::fromUtf8(c.freeSpace)) << c.language;
        EXPECT_EQ(v.lbl_Total, QString::fromUtf8(c.total)) << c.language;
    }
    // The file date is formatted d-M-yyyy without zero padding, and both sizes are cut and shown
    // in Dutch separators.
    const AboutView v = aboutView(facts(0), kDutch);
    EXPECT_EQ(v.lblCompileDate, QStringLiteral("5-3-2024"));
    EXPECT_EQ(v.lblBuildinfo, QStringLiteral("1.0.0.1"));
    EXPECT_EQ(v.lblFreeSpace, QStringLiteral("999,9 Mb"));
    EXPECT_EQ(v.lblTotal, QStringLiteral("1.234,5 Mb"));
}

// Mirrors the unnamed contactOf, so expected contacts come from the same table rows.
Contact row(const data::ContactRow &r)
{
    return {QString::fromUtf16(r.email), QString::fromUtf16(r.phone), QString::fromUtf16(r.url)};
}

// Matches the fiveAsThirdDigit flag exactly and gives an empty Contact when no row fits.
Contact distributor(int language, bool five)
{
    for (const data::DistributorRow &r : data::kDistributors)
        if (r.language == language && r.fiveAsThirdDigit == five)
            return row(r.contact);
    return {};
}

TEST(AboutView, ContactByLanguageProjectAndEdition)
{
    const Contact maker = row(data::kMaker);
    const Contact harbourline = row(data::kEditions[0].contact);
    const Contact dealtree = row(data::kEditions[1].contact);
    // Guards the third-digit cases: if both language 2 rows had equal contacts, those cases could
    // not tell the two rows apart.
    ASSERT_NE(distributor(2, false), distributor(2, true));
    // Languages 1 and 4 have no distributor row and fall back to the maker; the edition cases show
    // an edition word beating language 2 and a third digit 5.
    const struct {
        const char *what;
        AboutFacts facts;
        Contact contact;
    } cases[] = {
        {"Dutch", facts(0), distributor(0, false)},
        {"English keeps the maker", facts(1), maker},
        {"German keeps the maker", facts(4), maker},
        {"Croatian", facts(2, "123456"), distributor(2, false)},
        {"Croatian, third digit 5", facts(2, "125456"), distributor(2, true)},
        {"Slovenian", facts(3), distributor(3, false)},
        {"Italian", facts(6), distributor(6, false)},
        {"edition word in any case wins over the language", facts(2, "125456", QStringLiteral("StampWise-HarbourLine")),
         harbourline},
        {"Dealtree edition", facts(0, "123456", QStringLiteral("dealtree_stampwise")), dealtree},
    };
    for (const auto &c : cases)
        EXPECT_EQ(aboutView(c.facts, kDutch).contact, c.contact) << c.what;
}

// An edition name wins over a listed project code: its windowBarLogo stays empty while its own
// logo shows.
TEST(AboutView, LogosAndRightsByEditionAndProject)
{
    const AboutView standard = aboutView(facts(0), kDutch);
    const AboutView mistral = aboutView(facts(0, "130327"), kDutch);
    const AboutView dealtree = aboutView(facts(0, "130327", QStringLiteral("stampwise-dealtree")), kDutch);
    const AboutView harbourline = aboutView(facts(0, "123456", QStringLiteral("harbourline")), kDutch);
    EXPECT_EQ(standard.windowBarLogo, QString());
    EXPECT_EQ(mistral.windowBarLogo, QStringLiteral("Mistral"));
    EXPECT_EQ(dealtree.windowBarLogo, QString()) << "an edition shows its own logo, not the project's";
    EXPECT_EQ(dealtree.logo, QStringLiteral("Dealtree"));
    EXPECT_NE(dealtree.lblYears, standard.lblYears);
    EXPECT_EQ(harbourline.logo, QStringLiteral("Harbourline"));
    // The first edition row's rights entry is null, so it shares the maker's line.
    EXPECT_EQ(harbourline.lblYears, standard.lblYears) << "only the Dealtree edition has its own rights line";
}

} // namespace
