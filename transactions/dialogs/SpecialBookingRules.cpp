/*
 * Holds the texts and rules behind the special booking dialogs, with no widgets. Gift captions and
 * warnings come from per-language tables through LanguageTexts::pick, and the issue question is
 * put together from four parts for each language. The bakery bonus maps an article and a bonus
 * kind to the booking's two fields. FuelStation keeps the last chosen fuel category and turns
 * cents into points with that category's factor.
 */
#include "SpecialBookingRules.h"

#include <LanguageTexts.h>

namespace transactions::dialogs {
namespace {

using terminal::LanguageTexts;

// Captions of languages 0-4; the others keep the Dutch design captions.
constexpr LanguageTexts kOk{{u"Ok", u"Ok", u"Ok", u"Ok", u"OK", u"Ok", u"Ok"}};
constexpr LanguageTexts kCancel{{u"Annuleren", u"Cancel", u"Poni\u0161ti", u"Preklici", u"Abbruch", u"Annuleren", u"Annuleren"}};
constexpr LanguageTexts kNote{{u"Aantekening", u"Note", u"Bele\u0161ka", u"Opombe", u"Bemerkung", u"Aantekening", u"Aantekening"}};
constexpr LanguageTexts kCompany{{u"Bedrijf *", u"Company *", u"Kompanija *", u"Podjetje *", u"Firma *", u"Bedrijf *", u"Bedrijf *"}};
constexpr LanguageTexts kGiftCard{{u"Gift card *", u"Gift card *", u"Poklon kartica *", u"Darilna kartica *",
                                   u"Geschenkkarte *", u"Gift card *", u"Gift card *"}};
constexpr LanguageTexts kTitle{{u"Gift card", u"Gift card", u"Poklon kartica", u"Darilna kartica", u"Geschenkkarte",
                                u"Gift card", u"Gift card"}};
constexpr LanguageTexts kWarning{{u"Verplicht veld: selecteer een waarde", u"Required field: make a selection",
                                  u"Obavezno polje, izaberite", u"Obvezno polje, izberite",
                                  u"Pflichtfeld: treffen Sie eine Auswahl", u"Verplicht veld: selecteer een waarde",
                                  u"Verplicht veld: selecteer een waarde"}};

// The question's parts by language: before K, between K and V, between V and C, after C.
struct QuestionParts {
    const char16_t *beforeKind, *beforeValue, *beforeCompany, *end;
};
// Only languages 0 to 4 have parts, fewer than the seven caption columns; the range check in
// giftIssueQuestion is tied to this size.
constexpr std::array<QuestionParts, 5> kQuestion{{
    {u"Weet u zeker dat u de ", u" gift card (waarde: ", u") voor ", u" wilt uitgeven?"},
    {u"Are you sure you want to issue the ", u" gift card (value: ", u") for ", u"?"},
    {u"Da li ste sigurni da \u017eelite da izdate ", u" poklon karticu (vrednost: ", u") za ", u"?"},
    {u"Ste prepricani, da \u017eelite izdati ", u" darilno kartico (vrednost:", u") za ", u"?"},
    {u"Sind Sie sicher, dass Sie die ", u" Geschenkkarte (im Wert von ", u") f\u00fcr ", u" wollen ausgeben?"},
}};

// Indexed by article 0 to 4; the declared size ties the count to kPelicanArticles.
constexpr const char *kArticles[kPelicanArticles] = {"Bake off brood", "Brood (klein)", "Brood (groot)", "Gebak",
                                                     "Stuksgoed"};

constexpr LanguageTexts kOrderTitle{{u"Punten bestellen", u"Reorder points", nullptr, nullptr, u"Punkte ordnen",
                                     u"R\u00e9organiser les points"}};
constexpr LanguageTexts kPointsUnit{{u"punten", u"points", nullptr, nullptr, u"Punkte", u"points"}};

} // namespace

GiftDialogCaptions giftDialogCaptions(int language)
{
    return {kOk.pick(language),      kCancel.pick(language), kNote.pick(language), kCompany.pick(language),
            kGiftCard.pick(language), kTitle.pick(language), language == 4};
}

QString requiredChoiceWarning(int language)
{
    return kWarning.pick(language);
}

QString giftIssueQuestion(int language, const QString &kind, const QString &value, const QString &company,
                          const QString &noteLabel, const QString &note)
{
    if (language < 0 || language >= int(kQuestion.size()))
        return {};
    const QuestionParts &q = kQuestion[std::size_t(language)];
    // Example for language 1 with kind "Gold", value "25,00" and company "X": "Are you sure you
    // want to issue the ", a line break, then "Gold gift card (value: 25,00) for X?".
    QString text = QString::fromUtf16(q.beforeKind) + QStringLiteral("\r\n") + kind + QString::fromUtf16(q.beforeValue)
        + value + QString::fromUtf16(q.beforeCompany) + company + QString::fromUtf16(q.end);
    if (!note.isEmpty())
        text += QStringLiteral("\r\n\r\n\r\n") + noteLabel + QStringLiteral(": ") + note;
    return text;
}

QStringList giftCardKindsFrom(const protocol::IniFile &deployment)
{
    QStringList kinds;
    // The loop stops at the first key that is missing or empty, so Kind1 and Kind3 without Kind2
    // yield only Kind1's value.
    for (int n = 1;; ++n) {
        const auto kind = deployment.value("GiftCards", "Kind" + std::to_string(n));
        if (!kind || kind->empty())
            return kinds;
        kinds.append(QString::fromStdString(*kind));
    }
}

QString pelicanArticleName(int article)
{
    return article >= 0 && article < kPelicanArticles ? QString::fromLatin1(kArticles[article]) : QString();
}

QString pelicanBonusName(int kind)
{
    // Any kind other than 0 counts as the five-point bonus.
    return kind == 0 ? QStringLiteral("1 punt") : QStringLiteral("5 punten");
}

PelicanFields pelicanFields(int article, int kind)
{
    if (article < 0 || article >= kPelicanArticles)
        return {};
    // Example: article 2 with kind 0 gives {3, 0} and with kind 1 gives {0, 3}. Every kind other
    // than 0 goes to bonusB, and an article out of range gives {0, 0}.
    return kind == 0 ? PelicanFields{article + 1, 0} : PelicanFields{0, article + 1};
}

void FuelStation::choose(int category)
{
    // A category that is not in the table leaves the earlier choice in place.
    for (const FuelCategoryRow &row : kFuelCategories)
        if (row.category == category)
            m_category = category;
}

int FuelStation::ConvertFuelAmount(int cents) const
{
    if (!m_category)
        return 0;
    // choose stores only categories from the table, whose rows are numbered 1 to 5 in order, so
    // category - 1 is always a valid row.
    const float factor = kFuelCategories[std::size_t(*m_category - 1)].factor;
    // The float step changes results: 100 cents in category 3 gives 0.99999997… as a double, which
    // rounds to 1.0f and so yields 1 point, where truncating the double directly would give 0.
    return static_cast<int>(static_cast<float>(static_cast<double>(cents) * static_cast<double>(factor)));
}

QString FuelStation::FuelCategoryNote() const
{
    // Empty until a category has been chosen.
    return m_category ? QString::fromLatin1(kFuelCategories[std::size_t(*m_category - 1)].note) : QString();
}

QString pointsOrderTitle(int language)
{
    return kOrderTitle.pick(language);
}

QString pointsUnit(int language)
{
    return kPointsUnit.pick(language);
}

QString pointsOrderFailed(int language)
{
    static constexpr terminal::LanguageTexts kOrderFailed{
        {u"De bestelling kon niet per e-mail worden verzonden. Probeer het later opnieuw.",
         u"The order could not be sent by e-mail. Please try again later.", nullptr, nullptr,
         u"Die Bestellung konnte nicht per E-Mail gesendet werden. Bitte sp\u00e4ter erneut versuchen.",
         u"La commande n'a pas pu \u00eatre envoy\u00e9e par e-mail. Veuillez r\u00e9essayer plus tard."}};
    return kOrderFailed.pick(language);
}

} // namespace transactions::dialogs
