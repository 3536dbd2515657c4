/*
 * Checks and builds the Customer1 save request from a CustomerForm. checkFieldsForWire walks the
 * table of text fields, then the extra fields, and returns the first field whose text holds a
 * refused character or is too long once encoded. customerSaveLines turns the form and SaveContext
 * into KEY=value lines, scrambling most values and mapping free text through the language's code
 * page. customerSaveLines itself does not check any text, so the check comes first.
 */
#include "CustomerSaveRequest.h"

#include "CustomerRules.h"

#include <CodePage.h>
#include <FieldLimits.h>
#include <ReplyList.h>

#include <array>
#include <functional>

namespace customers {
namespace {

using terminal::toWire;

QString capitalised(QString text)
{
    // Only the first character is raised; an empty text comes back unchanged.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

struct Field {
    // The widget's objectName, used both for the warning and to look up the field's length limit.
    const char *name;
    // The form member holding the text, read as form.*text.
    QString CustomerForm::*text;
    bool multiLine = false;   // the notes keep their line breaks
    bool inResultRows = false; // rows of the search reply are split at ";"
};

// The text fields of the save, with the objectName their warning is shown at.
const std::array kTextFields = std::to_array<Field>({
    {"edtId", &CustomerForm::id},
    {"edtCardNbr", &CustomerForm::cardNbr, false, true},
    {"edtSirName", &CustomerForm::sirName, false, true},
    {"edtFirstLetters", &CustomerForm::firstLetters},
    {"edtNameAdd", &CustomerForm::nameAdd},
    {"edtFirstName", &CustomerForm::firstName},
    {"edtDateBirth", &CustomerForm::dateBirth},
    {"edtStreet", &CustomerForm::street},
    {"edtStreetNbr", &CustomerForm::streetNbr, false, true},
    {"edtStreetNbrAdd", &CustomerForm::streetNbrAdd},
    {"edtPostcode", &CustomerForm::postcode, false, true},
    {"edtCity", &CustomerForm::city},
    {"cmbProvince", &CustomerForm::province},
    {"cmbCountry", &CustomerForm::country},
    {"edtPhone", &CustomerForm::phone},
    {"edtMobile", &CustomerForm::mobile},
    {"edtEmailAddress", &CustomerForm::email},
    {"edtReference", &CustomerForm::reference, false, true},
    {"edtReferral", &CustomerForm::referral},
    {"edtRewardPerUnit", &CustomerForm::rewardPerUnit},
    {"memoInfo", &CustomerForm::notes, true},
});

QString tooLongText(int language, int limit)
{
    // Language 0 gives Dutch, every other value English.
    return (language == 0 ? QStringLiteral("Tekst te lang (maximaal %1 tekens)")
                          : QStringLiteral("Text too long (at most %1 characters)"))
        .arg(limit);
}

QString refusedCharacterText(int language, QChar c)
{
    // Control characters are shown as a four-digit hex code point, a tab as U+0009, since they
    // cannot be seen.
    const QString shown = c.unicode() < 0x20 ? QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'))
                                              : QString(c);
    return (language == 0 ? QStringLiteral("Teken niet toegestaan: %1") : QStringLiteral("Character not allowed: %1"))
        .arg(shown);
}

// The first character of the text the field may not carry, if any.
std::optional<QChar> refusedCharacter(const QString &text, bool multiLine, bool inResultRows, int language)
{
    // Round trip through the single-byte wire: a character the code page cannot carry comes back
    // different, and the first position where the two texts differ is refused.
    const QString carried = terminal::fromWire(toWire(text, language), language);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Only multi-line fields may hold CR and LF; in the others they fall under the
        // control-character test.
        if (multiLine && (c == u'\n' || c == u'\r'))
            continue;
        // '|' separates reply fields, and ';' the result-row cells for fields that appear in
        // search rows.
        if (c.unicode() < 0x20 || c == u'\x7f' || c == u'|' || (inResultRows && c == u';'))
            return c;
        // A text that comes back shorter is refused at its first missing position.
        if (i >= carried.size() || carried[i] != c)
            return c;
    }
    return std::nullopt;
}

std::optional<FieldWarning> checkField(const QString &name, const QString &text, bool multiLine, bool inResultRows,
                                       int language)
{
    if (const std::optional<QChar> c = refusedCharacter(text, multiLine, inResultRows, language))
        return FieldWarning{name, refusedCharacterText(language, *c)};
    // Characters are checked before length; the limit counts encoded bytes, and a limit of 0 or
    // below is not enforced.
    const int limit = terminal::customerFieldLimit(name.toStdString());
    if (limit > 0 && static_cast<int>(toWire(text, language).size()) > limit)
        return FieldWarning{name, tooLongText(language, limit)};
    return std::nullopt;
}

} // namespace

std::optional<FieldWarning> checkFieldsForWire(const CustomerForm &form, int language)
{
    // Fields are checked in table order and the first warning returns, so only one field is
    // reported per call.
    for (const Field &field : kTextFields)
        if (auto warning = checkField(QString::fromLatin1(field.name), form.*field.text, field.multiLine,
                                      field.inResultRows, language))
            return warning;
    for (int n = 1; n <= kExtraFields; ++n) {
        const ExtraEntry &extra = form.extras[static_cast<std::size_t>(n - 1)];
        // The shown widget decides: with listShown the list text is checked under cmbExtra<n>,
        // else the edit text under edtExtra<n>, so a shown list for extra 3 is cmbExtra3.
        const QString &text = extra.listShown ? extra.listText : extra.text;
        const QString name = (extra.listShown ? QStringLiteral("cmbExtra%1") : QStringLiteral("edtExtra%1")).arg(n);
        if (auto warning = checkField(name, text, false, false, language))
            return warning;
    }
    return std::nullopt;
}

int referrerForSave(bool newCustomer, int referrerCardNumber)
{
    // Only a new customer keeps a referrer card, and only one numbered 1 or more; 0 leaves out the
    // CARDNBRKLANTAANBRENGER line.
    return newCustomer && referrerCardNumber >= 1 ? referrerCardNumber : 0;
}

std::vector<std::string> customerSaveLines(const CustomerForm &form, const SaveContext &context,
                                           const protocol::Scrambler &scrambler)
{
    const int language = context.language;
    std::vector<std::string> lines;
    // plain adds an unscrambled line and put scrambles the value first; mapped encodes with the
    // language's mapping, and same calls toWire without a language.
    const auto plain = [&](const char *key, const std::string &value) { lines.push_back(key + ("=" + value)); };
    const auto put = [&](const char *key, const std::string &value) { plain(key, scrambler.Scramble(value)); };
    const auto mapped = [language](const QString &text) { return toWire(text, language); };
    const auto same = [](const QString &text) { return toWire(text); };

    plain("NEWCUSTOMER", context.newCustomer ? "1" : "0");
    put("ID", same(form.id.trimmed()));
    put("CARDNBR", same(form.cardNbr.trimmed()));
    // Both names are trimmed before their first letter is raised, so a leading blank cannot keep
    // it small.
    put("NAME", mapped(capitalised(form.sirName.trimmed())));
    put("FIRSTNAME", mapped(capitalised(form.firstName.trimmed())));
    put("FIRSTLETTERS", mapped(form.firstLetters.trimmed()));
    put("NAMEADD", mapped(form.nameAdd.trimmed()));
    put("ID__GENDER", std::to_string(form.genderIndex));
    QString birth = form.dateBirth.trimmed();
    // Slashes and dots become dashes, so dd/mm/yyyy and dd.mm.yyyy are both sent as dd-mm-yyyy.
    birth.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    put("DATE_BIRTH", same(birth));
    put("STREET", mapped(form.street.trimmed()));
    put("STREETNBR", same(form.streetNbr.trimmed()));
    put("STREETNBRADD", same(form.streetNbrAdd.trimmed()));
    put("POSTCODE", same(form.postcode.trimmed()));
    put("CITY", mapped(form.city.trimmed()));
    put("PROVINCE", same(form.province.trimmed()));
    put("COUNTRY", mapped(form.country.trimmed()));
    put("PHONE", same(form.phone.trimmed()));
    put("MOBILE", same(form.mobile.trimmed()));
    put("EMAILADDRESS", same(form.email.trimmed()));
    put("REFERENCE", mapped(form.reference.trimmed()));
    put("ID__CUSTCOMPANY", std::to_string(form.companyIndex));
    if (const int referrer = referrerForSave(context.newCustomer, context.referrerCardNumber))
        put("CARDNBRKLANTAANBRENGER", std::to_string(referrer));
    // The organisation goes only with a new customer.
    if (context.newCustomer)
        put("ID__ORGANIZATION", std::to_string(context.organizationId));
    // The referral is sent as a number, 0 when the text does not read as one.
    put("REFERRER", std::to_string(protocol::toIntDefault(same(form.referral.trimmed()), 0)));
    put("CH_MAILING", form.mailing ? "1" : "0");
    // In automotive mode an empty first extra field means no vehicle.
    const bool noVehicle = context.automotive && form.extras[0].text.trimmed().isEmpty();
    for (int n = 1; n <= kExtraFields; ++n) {
        const ExtraEntry &extra = form.extras[static_cast<std::size_t>(n - 1)];
        const std::string key = "EXTRA" + std::to_string(n);
        // Extras 2 and 5 upward are the vehicle fields; 1, 3 and 4 are not.
        const bool vehicleField = n == 2 || n >= 5;
        // A shown list always sends its text; without a vehicle the vehicle fields are sent as
        // empty unscrambled values; a hidden edit field is left out, except in automotive mode.
        if (extra.listShown)
            put(key.c_str(), mapped(extra.listText));
        else if (noVehicle && vehicleField)
            plain(key.c_str(), "");
        else if (extra.editShown || context.automotive)
            put(key.c_str(), mapped(extra.text));
    }
    // The reward per unit goes unscrambled and untrimmed, only for projects whose rule sets
    // rewardPercentageSent.
    if (customerRecordsRule(context.projectCode).rewardPercentageSent)
        plain("CUSTOMERPOINTSPERUNIT", same(form.rewardPerUnit));
    // The notes are trimmed at both ends only, so inner line breaks stay.
    put("INFO", mapped(form.notes.trimmed()));
    // Five closing lines, END=1 to END=5, unscrambled.
    for (int n = 1; n <= 5; ++n)
        plain("END", std::to_string(n));
    return lines;
}

} // namespace customers
