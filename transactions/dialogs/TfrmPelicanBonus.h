#pragma once

#include "SpecialBookingRules.h"

#include <frame/TfrmBasicFooter.h>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

namespace transactions::dialogs {

// The bakery's bonus dialog (334 × 502, Dutch only): step 1 the article, step 2 the bonus ("1 punt"
// or "5 punten"); "Transactie doorvoeren" (or Enter with a bonus chosen) closes with Ok.
class TfrmPelicanBonus : public framework::TfrmBasicFooter {
    Q_OBJECT
public:
    static constexpr int kWidth = 334;
    static constexpr int kHeight = 502;

    TfrmPelicanBonus(const QString &welcome, const QString &balanceText, QWidget *parent = nullptr);

    int article() const { return m_article; } // -1 until chosen
    int bonusKind() const { return m_kind; }  // -1 until chosen
    PelicanFields fields() const { return pelicanFields(m_article, m_kind); }

    void chooseArticle(int article);
    void chooseBonus(int kind);
    void btnNextClick();
    void btnPreviousClick();

protected:
    void enterReleased() override;

private:
    std::array<QCheckBox *, kPelicanArticles> m_articles{};
    std::array<QCheckBox *, 2> m_bonuses{};
    QLabel *m_lblArticle = nullptr;
    QLabel *m_lblArticleName = nullptr;
    QLabel *m_lblBonus = nullptr;
    QLabel *m_lblBonusName = nullptr;
    QPushButton *m_btnNext = nullptr;
    QPushButton *m_btnPrevious = nullptr;
    QPushButton *m_btnCommit = nullptr;
    int m_article = -1;
    int m_kind = -1;
};

// The fuel-station category dialog (288 × 437): five buttons set the category and close.
class TfrmRivermoor : public framework::TfrmBasic {
    Q_OBJECT
public:
    static constexpr int kWidth = 288;
    static constexpr int kHeight = 437;

    explicit TfrmRivermoor(FuelStation &station, QWidget *parent = nullptr);
};

} // namespace transactions::dialogs
