#pragma once

// The rules of the special booking dialogs, without a screen: the gift dialogs' captions and
// question, the bakery bonus's block fields, the fuel-station categories and their conversion.
#include <IniFile.h>

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace transactions::dialogs {

// --- Gift company and gift note dialogs

struct GiftDialogCaptions {
    QString ok, cancel, note, company, giftCard, title;
    bool germanBar = false; // German: the window bar shows no logo and the caption " Dealtree"
};
GiftDialogCaptions giftDialogCaptions(int language);

// "Verplicht veld: selecteer een waarde" and its translations.
QString requiredChoiceWarning(int language);

// The Yes/No question before a gift card is issued: kind K, entry text V, company C, and the note
// (with its label) when there is one. Empty for languages without a text.
QString giftIssueQuestion(int language, const QString &kind, const QString &value, const QString &company,
                          const QString &noteLabel, const QString &note);

// The gift card kinds the deployment sells (Deployment.ini [GiftCards] Kind1, Kind2, ... up to the
// first missing one).
QStringList giftCardKindsFrom(const protocol::IniFile &deployment);

// --- Bakery bonus (090404)

inline constexpr int kPelicanArticles = 5;
QString pelicanArticleName(int article); // article 0..4
QString pelicanBonusName(int kind);      // 0 "1 punt", 1 "5 punten"

// Fields 21 and 22 of the booking: the article (1..5) under the chosen bonus kind, the other 0.
struct PelicanFields {
    int bonusA = 0;
    int bonusB = 0;
};
PelicanFields pelicanFields(int article, int kind);

// --- Fuel-station categories (650106)

struct FuelCategoryRow {
    int category;
    const char *button;
    float factor;
    const char *note;
};
inline constexpr std::array<FuelCategoryRow, 5> kFuelCategories{{
    {1, "Voiture Litres", 0.0033f, "Voiture Litres"},
    {2, "Camion Litres", 0.00166f, "Camion Lires"},
    {3, "Shop hors Tabac", 0.01f, "Shop hors Tabac"},
    {4, "Promo Points", 0.016f, "Promo Points"},
    {5, "Divers", 0.00166f, "Divers"},
}};

// The category chosen last since the program started; none at start.
class FuelStation {
public:
    void choose(int category);
    std::optional<int> category() const { return m_category; }
    // Points of a value in cents: value times the category's factor, rounded to a 32-bit float,
    // then truncated toward zero; 0 without a category.
    int ConvertFuelAmount(int cents) const;
    QString FuelCategoryNote() const;

private:
    std::optional<int> m_category;
};

// --- Points order (65-series)

QString pointsOrderTitle(int language);
QString pointsUnit(int language);
// The order mail did not go out.
QString pointsOrderFailed(int language);

} // namespace transactions::dialogs
