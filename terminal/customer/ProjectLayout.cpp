/*
 * Turns the terminal settings into a ProjectLayout that says which customer-panel parts appear and
 * which lists and hint texts they use. ApplyProjectLayout first derives each extra field's edit or
 * list visibility from its shown type. It then pairs fields into rows, copies the settings' show
 * flags, and fills the company and country lists and the language hints. A project exclusion list
 * and project series decide whether provinces appear; projectLayoutCodes exposes that list.
 */
#include "ProjectLayout.h"

#include <CountryLists.h>
#include <LanguageTexts.h>
#include <ProjectGroups.h>
#include <Translations.h>

#include <algorithm>

namespace terminal {
namespace {

constexpr int kMailingLine = 20;
constexpr int kDropDownAllAbove = 8;

constexpr LanguageTexts kBalanceHint{{u"Saldo", u"Balance", u"Stanje", nullptr, u"Guthaben", u"Solde", nullptr}};
constexpr LanguageTexts kCancelHint{{u"Verbergen...", u"Hide...", u"Zatvori...", u"Skriti...", u"Vebergen....",
                                     u"Annuler....", u"Cancella...."}};
constexpr LanguageTexts kAvailablePoints{{u"Beschikbare punten: ", u"Available points: ", nullptr, nullptr,
                                          u"Verfügbare Punkte: ", u"Points disponibles: ", nullptr}};
constexpr LanguageTexts kAvailablePointsHint{{u"Klik om punten bij te bestellen...", u"Click to reorder points...",
                                              nullptr, nullptr, u"Klicken Sie, um Punkte zu ordnen...",
                                              u"Cliquez pour réorganiser les points...", nullptr}};

// Shown types 5 and 6 are lists, any other non-zero type is an edit field, and 0 hides the field.
bool isListType(int type)
{
    return type == 5 || type == 6;
}

QString rowLabel(const ExtraField &first, const ExtraField &second)
{
    QStringList titles;
    for (const ExtraField *field : {&first, &second})
        if (!field->title.trimmed().isEmpty())
            titles.append(field->title.trimmed());
    // Titles are trimmed, blank ones are skipped and underscores removed: "Car_model" and "Year"
    // give "Carmodel / Year".
    return titles.join(QStringLiteral(" / ")).remove(QLatin1Char('_'));
}

// The province list is Dutch; these projects serve shops elsewhere.
constexpr std::array<std::string_view, 2> kProjectsWithoutProvinces{"140818", "140819"};

bool showsProvinces(const std::string &projectCode, int language)
{
    // Provinces appear only for language 0, outside the excluded projects and outside both project
    // series.
    return language == 0
        && std::find(kProjectsWithoutProvinces.begin(), kProjectsWithoutProvinces.end(), projectCode)
        == kProjectsWithoutProvinces.end()
        && !projects::isSixtyFiveSeries(projectCode) && !projects::isNinetySeries(projectCode);
}

} // namespace

ProjectLayout ApplyProjectLayout(const TerminalSettings &s)
{
    const int language = s.LanguageId;
    ProjectLayout layout;
    for (std::size_t n = 0; n < layout.extraFields.size(); ++n) {
        const ExtraField &field = s.extraFields[n];
        ExtraFieldLayout &extra = layout.extraFields[n];
        extra.editShown = field.shownType != 0 && !isListType(field.shownType);
        extra.listShown = isListType(field.shownType);
        if (extra.listShown) {
            // The empty first entry lets a list show no selection.
            extra.items = QStringList{QString()} + field.items;
            // The whole list drops down only for languages 2 and 3 and with more than eight items.
            extra.dropDownAll = (language == 2 || language == 3) && field.items.size() > kDropDownAllAbove;
        }
    }
    for (std::size_t row = 0; row < layout.extraRows.size(); ++row) {
        // Row n covers fields 2n and 2n+1 and is shown when either of them is.
        const std::size_t first = row * 2;
        const auto shown = [&](std::size_t n) {
            return layout.extraFields[n].editShown || layout.extraFields[n].listShown;
        };
        layout.extraRows[row].shown = shown(first) || shown(first + 1);
        layout.extraRows[row].label = rowLabel(s.extraFields[first], s.extraFields[first + 1]);
    }

    layout.companyShown = s.showcompanies != 0;
    // Entry 0 stays empty, matching companyListIndex, which counts the settings' companies from 1.
    layout.companies.append(QString());
    for (const Company &company : s.companies)
        layout.companies.append(company.name);
    layout.rewardPerUnitShown = s.showRewardPerUnitField;
    layout.totalSumShown = s.SW_showtotalspent;
    layout.referenceShown = s.SW_SHOWREFERENCE;
    if (layout.referenceShown)
        layout.mailingLabel = TranslationLine(kMailingLine).section(QLatin1Char('/'), 0, 0).trimmed();
    layout.parentAccountShown = s.showParentAccountField;
    layout.referralShown = s.REFERRALPERCENTAGE > 0;
    layout.switchCardTypeShown = s.SWITCHCARDTYPE;
    layout.brandImageShown = s.PROJECTTYPE == 3;

    layout.provinceShown = showsProvinces(s.ProjectCode, language);
    layout.countries = countryList(language);
    layout.countryPreselect = s.COUNTRY;
    layout.dutchPostcode = language == 0;
    layout.balanceHint = kBalanceHint.pickOrKeep(language);
    layout.cancelHint = kCancelHint.pickOrKeep(language);
    // Available points appear only with LEVELTYPE 3 or 4 in the sixty-five series. A language
    // without a label text gets the bare number.
    if ((s.LEVELTYPE == 3 || s.LEVELTYPE == 4) && projects::isSixtyFiveSeries(s.ProjectCode)) {
        layout.availablePointsShown = true;
        layout.availablePointsText =
            kAvailablePoints.pickOrKeep(language).value_or(QString()) + QString::number(s.orgavailablepoints);
        layout.availablePointsHint = kAvailablePointsHint.pickOrKeep(language);
    }
    return layout;
}

std::vector<std::string_view> projectLayoutCodes()
{
    // Returns views into the static array, which stay valid for the whole run.
    return {kProjectsWithoutProvinces.begin(), kProjectsWithoutProvinces.end()};
}

} // namespace terminal
