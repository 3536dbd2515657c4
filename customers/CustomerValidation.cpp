/*
 * Checks a customer form before it is saved, and parses the short date and time forms that the
 * form and the search use. ValidateCustomerData runs its checks in a fixed order and stops at the
 * first failure. It returns the editor's objectName and a text from terminal::TranslationLine, or
 * a fixed Dutch phone message. Extra fields go through extraFault, which maps each field type to a
 * parser and to the translation line of its warning. parseShortDate is also used by
 * checkedBirthDate and by the search filter.
 */
#include "CustomerValidation.h"

#include "CustomerRules.h"

#include <Translations.h>

#include <QTime>

#include <algorithm>
#include <array>

namespace customers {
namespace {

// Line numbers handed to terminal::TranslationLine for the warning texts; extraFault picks the
// extra-field lines per type.
constexpr int kRequiredLine = 36;
constexpr int kNumberLine = 42;
constexpr int kDateLine = 43;
constexpr int kTimeLine = 44;
constexpr int kDateTimeLine = 45;
constexpr int kEmailLine = 46;
constexpr int kPhoneDigits = 10;

// Day 50 of the date serial.
const QDate kEarliestBirthDateExclusive(1900, 2, 18);

// The characters isValidEmail allows anywhere in the address: ASCII letters and digits plus '-',
// '.', '@' and '_'. Any other code unit, accented letters included, fails.
bool emailCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'-'
        || u == u'.' || u == u'@' || u == u'_';
}

bool onlyDigits(const QString &text)
{
    // Empty text passes here; ValidateCustomerData skips empty extra fields before extraFault is
    // reached.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A phone number once its spaces are gone: empty, or at least ten characters.
bool phoneLengthOk(const QString &number)
{
    QString digits = number;
    // Only spaces are removed and the rest is counted. So "06 1234 567" leaves nine characters and
    // fails, while any ten characters pass.
    digits.remove(QLatin1Char(' '));
    return digits.isEmpty() || digits.size() >= kPhoneDigits;
}

std::optional<QTime> parseShortTime(const QString &text)
{
    // Surrounding blanks are trimmed first. An input that gives no valid time, such as "25:00",
    // yields nothing.
    const QTime time = QTime::fromString(text.trimmed(), QStringLiteral("H:mm"));
    if (time.isValid())
        return time;
    return std::nullopt;
}

bool isDateTime(const QString &text)
{
    const QString trimmed = text.trimmed();
    // The text splits at its first blank: the left part must be a short date and the rest a time,
    // so "1-2-2020 9:30" passes. After trimming, blank > 0 just rejects text that has no blank at
    // all.
    const qsizetype blank = trimmed.indexOf(QLatin1Char(' '));
    return blank > 0 && parseShortDate(trimmed.left(blank)) && parseShortTime(trimmed.mid(blank + 1));
}

// The warning line of an extra field's type, when its text does not fit the type.
std::optional<int> extraFault(const ExtraEntry &extra)
{
    // Every type other than 2, 3, 4 and 7 has no check and always passes.
    switch (extra.type) {
    case 2:
        return onlyDigits(extra.text) ? std::nullopt : std::optional(kNumberLine);
    case 3:
        return parseShortDate(extra.text) ? std::nullopt : std::optional(kDateLine);
    case 4:
        return parseShortTime(extra.text) ? std::nullopt : std::optional(kTimeLine);
    case 7:
        return isDateTime(extra.text) ? std::nullopt : std::optional(kDateTimeLine);
    default:
        return std::nullopt;
    }
}

} // namespace

bool isValidEmail(const QString &address)
{
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    // at <= 0 covers both a missing "@" and an empty name before it.
    if (at <= 0)
        return false;
    const QString domain = address.mid(at + 1);
    if (domain.size() < 5)
        return false;
    const qsizetype dot = domain.indexOf(QLatin1Char('.'));
    // 1-based position of the dot at most the length minus 2.
    if (dot < 0 || dot + 1 > domain.size() - 2)
        return false;
    // The character test covers the whole address, name and domain alike.
    return std::all_of(address.begin(), address.end(), emailCharacter);
}

std::optional<QDate> parseShortDate(const QString &text)
{
    QString normalised = text.trimmed();
    // Both separators are mapped to '-', so "5/3/1980", "5.3.1980" and "5-3-1980" all parse as 5
    // March 1980 with the single d-M-yyyy form.
    normalised.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('.'), QLatin1Char('-'));
    const QDate date = QDate::fromString(normalised, QStringLiteral("d-M-yyyy"));
    if (date.isValid())
        return date;
    return std::nullopt;
}

QString checkedBirthDate(const QString &text)
{
    const std::optional<QDate> date = parseShortDate(text);
    // The text is returned as typed, not normalised. 18 February 1900 itself is cleared because
    // the comparison is strict.
    return date && *date > kEarliestBirthDateExclusive ? text : QString();
}

std::optional<FieldWarning> ValidateCustomerData(const CustomerForm &form, const ValidationContext &context)
{
    // Looked up once, because the surname check and the required-field check share it.
    const QString required = terminal::TranslationLine(kRequiredLine);
    if (form.sirName.trimmed().isEmpty())
        return FieldWarning{QStringLiteral("edtSirName"), required};
    // The phone and mobile checks run only when phoneNumbersChecked accepts the project code and
    // language.
    if (phoneNumbersChecked(context.projectCode, context.language)) {
        if (!phoneLengthOk(form.phone))
            return FieldWarning{QStringLiteral("edtPhone"), QStringLiteral("Telefoonnumer dient uit 10 cijfers te bestaan")};
        if (!phoneLengthOk(form.mobile))
            return FieldWarning{QStringLiteral("edtMobile"), QStringLiteral("Mobiel nummer dient uit 10 cijfers te bestaan")};
    }
    const QString email = form.email.trimmed();
    // An empty e-mail is allowed; only a non-empty one, after trimming, must pass isValidEmail.
    if (!email.isEmpty() && !isValidEmail(email))
        return FieldWarning{QStringLiteral("edtEmailAddress"), terminal::TranslationLine(kEmailLine)};
    // Only shown entries count, and text of blanks alone counts as empty. The first such entry's
    // name becomes the warning's field.
    for (const RequiredEntry &entry : form.required)
        if (entry.shown && entry.text.trimmed().isEmpty())
            return FieldWarning{entry.name, required};
    // n runs from 1 because the editors are named edtExtra1 onward, while extras is indexed from
    // 0. Hidden editors and empty texts are not checked.
    for (int n = 1; n <= kExtraFields; ++n) {
        const ExtraEntry &extra = form.extras[static_cast<std::size_t>(n - 1)];
        if (!extra.editShown || extra.text.isEmpty())
            continue;
        if (const std::optional<int> line = extraFault(extra))
            return FieldWarning{QStringLiteral("edtExtra%1").arg(n), terminal::TranslationLine(*line)};
    }
    return std::nullopt;
}

} // namespace customers
