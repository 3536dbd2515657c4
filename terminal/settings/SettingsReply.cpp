/*
 * Turns the service's settings reply into the terminal settings record. applySettingsReply reads
 * each key through a Reply view that supplies the defaults. That view decodes texts in the
 * language it references, which is the record's own LanguageId, so texts read after LanguageId is
 * assigned use the new language. Helpers build the company list, the window title, the required
 * fields and the extra-field pick lists. The project overrides run last, so they win over every
 * reply value.
 */
#include "SettingsReply.h"

#include "CodePage.h"
#include "ProjectSettingOverrides.h"

#include <algorithm>
#include <string>

namespace terminal {
namespace {

struct Reply {
    const protocol::ReplyList &list;
    const int &language; // follows the record: LanguageId is read before the texts

    // number and flag go through the list's integer reading, while one compares the trimmed text
    // with "1". A value that reads as the number 1 without being that exact text is therefore on
    // for flag but off for one.
    int number(std::string_view key, int defaultValue) const { return list.integer(key, defaultValue); }
    // On when the value is the number 1; a missing or unreadable value gives `defaultOn`.
    bool flag(std::string_view key, bool defaultOn = false) const { return number(key, defaultOn ? 1 : 0) == 1; }
    // On only for the text "1".
    bool one(std::string_view key) const { return protocol::trimmed(list.value(key)) == "1"; }
    QString text(std::string_view key) const { return fromWire(list.value(key), language); }
};

// Ids 0 to kLanguageCount - 1 are kept; anything else, for example 9 or -1, becomes `fallback`.
int knownLanguage(int id, int fallback)
{
    return id >= 0 && id < kLanguageCount ? id : fallback;
}

std::vector<Company> companyList(const protocol::ReplyList &reply, int language)
{
    std::vector<Company> companies;
    // Companies are read in pairs from number 1 upward, at most kMaxCompanies. The first number
    // missing either key ends the list, so pairs 1, 2 and 4 yield only 1 and 2.
    for (int n = 1; n <= kMaxCompanies; ++n) {
        const std::string nameKey = "custcompanydata" + std::to_string(n);
        const std::string idKey = "custcompanyid" + std::to_string(n);
        if (!reply.contains(nameKey) || !reply.contains(idKey))
            break;
        companies.push_back({protocol::trimmed(reply.value(idKey)), fromWire(reply.value(nameKey), language)});
    }
    return companies;
}

} // namespace

QString organizationTitle(const QString &name, const QString &issingleorg, const QString &organization,
                          const QString &fallback)
{
    if (name.isEmpty())
        return fallback;
    // Any issingleorg other than the text "0" shows Name alone.
    if (issingleorg != QLatin1String("0"))
        return name;
    // The branch is what follows the first ':' of Organization, or all of it when there is none,
    // because indexOf gives -1. A leading copy of Name is then dropped: Name "Acme" with
    // Organization "12:Acme North" gives "Acme - North".
    QString branch = organization.mid(organization.indexOf(QLatin1Char(':')) + 1).trimmed();
    if (branch.startsWith(name))
        branch = branch.mid(name.size()).trimmed();
    return branch.isEmpty() ? name : name + QStringLiteral(" - ") + branch;
}

std::vector<RequiredField> parseRequiredFields(const QString &text)
{
    std::vector<RequiredField> fields;
    for (const QString &raw : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QString item = raw.trimmed();
        // Items need at least two characters and a final digit, so "edtName1| edtMail2 |x|edtCity"
        // gives (edtName, 1) and (edtMail, 2).
        if (item.size() < 2 || !item.back().isDigit())
            continue;
        fields.push_back({item.chopped(1), item.back().digitValue()});
    }
    return fields;
}

QStringList extraFieldItems(std::string_view custextra, int type, const protocol::Scrambler &scrambler, int language)
{
    std::string text(custextra);
    // Each "</e>" marker becomes a line break, so every entry ends up on its own line for
    // ParseReply.
    for (std::size_t at = text.find("</e>"); at != std::string::npos; at = text.find("</e>", at))
        text.replace(at, 4, "\n");
    QStringList items;
    const protocol::ReplyList lines = protocol::ParseReply(protocol::trimmed(text));
    for (const std::string &line : lines.lines()) {
        const std::string entry = protocol::trimmed(line);
        if (entry.empty())
            continue;
        // One-character lines are not scrambled values; they stay as they are.
        items.append(entry.size() > 1 ? fromWire(protocol::trimmed(scrambler.Unscramble(entry)), language)
                                      : fromWire(entry, language));
    }
    // Only type 5 is sorted, ignoring case; type 6 keeps the reply's order.
    if (type == 5)
        items.sort(Qt::CaseInsensitive);
    return items;
}

void applySettingsReply(TerminalSettings &s, const protocol::ReplyList &reply, const protocol::Scrambler &scrambler,
                        bool reapply)
{
    const Reply r{reply, s.LanguageId};

    s.version = r.number("version", 0);
    s.CONVERSIONTYPE = r.number("CONVERSIONTYPE", 0);
    s.GIFTCARDORGREQ = r.one("GIFTCARDORGREQ");
    s.loginflexible = r.flag("loginflexible");
    s.PriceBarcode = r.text("PriceBarcode");
    // On a reapply the language chosen earlier stays. Otherwise the reply's LanguageId is used,
    // with 1 for a missing or out-of-range id.
    if (!reapply)
        s.LanguageId = knownLanguage(r.number("LanguageId", 1), 1);
    // When forcedLanguage gives a value for the project code, it replaces the language in both
    // cases.
    if (const auto forced = forcedLanguage(s.ProjectCode))
        s.LanguageId = *forced;
    s.CurrencyDisplay = r.flag("CurrencyDisplay");
    s.inputtype = r.number("inputtype", 0);
    // A local inputpoints of 1 or more decides, with exactly 1 meaning points input. Otherwise
    // points input is on unless inputtype is 1; for example, inputpoints -1 with inputtype 1 gives
    // false.
    s.PointsInput = s.inputpoints >= 1 ? s.inputpoints == 1 : s.inputtype != 1;
    s.LEVELTYPE = r.number("LEVELTYPE", 0);
    s.REFERRALPERCENTAGE = r.number("REFERRALPERCENTAGE", 0);
    s.event = fromWire(reply.unscrambled("event", scrambler), s.LanguageId);
    s.showcompanies = r.number("showcompanies", 0);
    // The list is cleared unless showcompanies is exactly 1, so a reapply drops companies read
    // earlier.
    s.companies = s.showcompanies == 1 ? companyList(reply, s.LanguageId) : std::vector<Company>{};
    s.OrganizationName = r.text("Name");
    s.issingleorg = r.text("issingleorg").trimmed();
    s.Organization = r.text("Organization");
    // Passing the current title as fallback leaves it unchanged when the reply has no Name.
    s.title = organizationTitle(s.OrganizationName, s.issingleorg, s.Organization, s.title);
    s.orgrewardpercentage = r.number("orgrewardpercentage", -1);
    s.rewardperterminal = r.one("rewardperterminal");
    // The terminal percentage is read only when rewardperterminal is the text "1"; otherwise -1
    // marks it unused.
    s.terminalrewardpercentage = s.rewardperterminal ? r.number("terminalrewardpercentage", -1) : -1;
    s.terminalmaxpositive = r.number("terminalmaxpositive", kNoLimit);
    s.terminalmaxnegative = r.number("terminalmaxnegative", kNoLimit);
    s.hidenawdata = r.flag("hidenawdata");
    // "currencydisplay" is the same key as "CurrencyDisplay": read once above.
    s.SW_showtotalspent = r.one("SW_showtotalspent");
    s.rewardtype = r.number("rewardtype", 0);
    s.pointsperunit = r.number("pointsperunit", 0);
    // A terminal percentage of 0 or more replaces pointsperunit; failing that, an organisation
    // percentage above 0 does. For example, a terminal 5 wins over an organisation 10.
    if (s.rewardperterminal && s.terminalrewardpercentage >= 0)
        s.pointsperunit = s.terminalrewardpercentage;
    else if (s.orgrewardpercentage > 0)
        s.pointsperunit = s.orgrewardpercentage;
    s.hasorgreward = r.flag("hasorgreward");
    s.rewardpercustomer = r.flag("rewardpercustomer");
    s.exactreward = r.flag("exactreward");
    // Reads the same key as rewardpercustomer, but as the exact text "1".
    s.showRewardPerUnitField = r.one("rewardpercustomer");
    s.OrganizationId = r.number("organizationid", 0);
    // SW_LINKCUST, like SW_Login below, is on when the key is missing.
    s.SW_LINKCUST = r.flag("SW_LINKCUST", true);
    s.AuthorType = r.number("SW_AUTHORTYPECUST", 2);
    s.PROJECTTYPE = r.number("PROJECTTYPE", 1);
    s.SPONSORPERCENTAGE = r.number("SPONSORPERCENTAGE", 0);
    s.CONTRIBUTION = r.number("CONTRIBUTION", 0);
    s.SWITCHCARDTYPE = r.flag("SWITCHCARDTYPE");
    s.AUTOMOTIVE = r.flag("AUTOMOTIVE");
    s.BARCODETYPE = r.number("BARCODETYPE", 0);
    s.ID_PRICELIST = r.number("ID__PRICELIST", 0);
    s.orgavailablepoints = r.number("orgavailablepoints", 0);
    s.rewardunit = r.number("rewardunit", 0);
    s.requiredbalance = r.number("requiredbalance", 0);
    s.showtransactionnote = r.flag("showtransactionnote");
    s.AllowedUnregisteredTransactions = r.number("allowedunregtrans", 1);
    s.SW_Login = r.flag("SW_Login", true);
    s.thermalprinter = r.flag("thermalprinter");
    s.hascardprinter = r.flag("hascardprinter");
    s.webcam = r.number("webcam", 0);
    s.SW_CANREUSEGIFTCARD = r.flag("SW_CANREUSEGIFTCARD");
    s.SW_CANCONVERTGIFTCARD = r.flag("SW_CANCONVERTGIFTCARD");
    s.SW_GIFTCARDVALIDDAYS = r.number("SW_GIFTCARDVALIDDAYS", 0);
    s.SW_GIFTCARDSPECS = r.flag("SW_GIFTCARDSPECS");
    s.RequiredFields = parseRequiredFields(r.text("RequiredFields"));
    s.cardreadertype = r.number("cardreadertype", -1);
    s.globalhook = r.number("globalhook", 0);
    // The hook is the station's choice when it holds a localhook line; otherwise barcode
    // terminals follow globalhook, and the others read whether the balance lives on the chip.
    if (s.barcodeMode() && s.globalhook == 1)
        s.club2control = false;
    else
        s.club2control = r.flag("club2control");
    // A localhook line decides; without one, the hook is on only for barcode terminals
    // (cardreadertype 2) with globalhook 1.
    s.useKeyboardHook = s.localhook.value_or(s.barcodeMode() && s.globalhook == 1);
    for (int n = 1; n <= kExtraFieldCount; ++n) {
        ExtraField &field = s.extraFields[static_cast<std::size_t>(n - 1)];
        const std::string number = std::to_string(n);
        field.title = r.text("EXTRA" + number + "TITLE");
        field.type = r.number("EXTRA" + number + "TYPE", 0);
        // On automotive projects, fields 2 and 5 to 8 show as type 0, but their items still follow
        // the service's type.
        const bool vehicleField = n == 2 || n >= 5;
        field.shownType = s.AUTOMOTIVE && vehicleField ? 0 : field.type;
        // Only the pick-list types 5 and 6 get items; other types get an empty list, so a reapply
        // leaves no stale entries.
        field.items = field.type == 5 || field.type == 6
            ? extraFieldItems(reply.value("custextra" + number), field.type, scrambler, s.LanguageId)
            : QStringList{};
    }
    // The texts "1" and "2" set separate flags; any other value leaves both off.
    const std::string parentAccount = protocol::trimmed(reply.value("useparentaccount"));
    s.useparentaccount = parentAccount == "1";
    s.showParentAccountField = parentAccount == "2";
    s.SW_SHOWREFERENCE = r.one("SW_SHOWREFERENCE");
    s.COUNTRY = r.text("COUNTRY");

    // Reset on every apply; applyProjectOverrides runs after it, so whatever it sets here or
    // elsewhere is final.
    s.showEventLabel = false;
    applyProjectOverrides(s);
}

} // namespace terminal
