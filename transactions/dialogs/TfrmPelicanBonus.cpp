/*
 * Builds the bakery bonus dialog and the fuel category chooser. The bonus dialog walks two pages
 * in one layout: first the article boxes with "Volgende", then the bonus boxes with "Vorige" and
 * the commit button. Each choice shows its label and name and reveals the next button. With the
 * footer's Ok hidden, only the commit button or Enter closes it with Ok. The fuel dialog offers
 * one button per category, which stores that category in the FuelStation and closes with Ok.
 */
#include "TfrmPelicanBonus.h"

#include <frame/ModalResult.h>
#include <frame/TPFooterButtons.h>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace transactions::dialogs {
namespace {

QLabel *addLabel(QVBoxLayout *layout, const char *name, const QString &text = {})
{
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return label;
}

QPushButton *addButton(QVBoxLayout *layout, const char *name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}

// Check boxes that exclude each other: the checked one is locked, the others free and unchecked.
template <std::size_t N>
void checkOnly(const std::array<QCheckBox *, N> &boxes, int chosen)
{
    for (int i = 0; i < int(N); ++i) {
        // Blocking signals keeps setChecked from firing toggled again and re-entering
        // chooseArticle or chooseBonus.
        const QSignalBlocker blocker(boxes[std::size_t(i)]);
        boxes[std::size_t(i)]->setChecked(i == chosen);
        // The checked box is disabled so a click cannot uncheck it; once a choice is made, one box
        // always stays chosen.
        boxes[std::size_t(i)]->setEnabled(i != chosen);
    }
}

} // namespace

TfrmPelicanBonus::TfrmPelicanBonus(const QString &welcome, const QString &balanceText, QWidget *parent)
    : framework::TfrmBasicFooter(parent)
{
    setObjectName(QStringLiteral("frmPelicanBonus"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    footer()->setShowBtnOk(false);
    auto *layout = new QVBoxLayout(clientArea());
    addLabel(layout, "lblCustomer", welcome);
    addLabel(layout, "lblBalance", QStringLiteral("Saldo: ") + balanceText + QStringLiteral(" punten"));
    for (int i = 0; i < kPelicanArticles; ++i) {
        auto *box = new QCheckBox(pelicanArticleName(i));
        box->setObjectName(QStringLiteral("cbArticle%1").arg(i));
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) {
            // Only a check reacts: unchecks made by checkOnly are blocked, and the chosen box is
            // disabled.
            if (on)
                chooseArticle(i);
        });
        layout->addWidget(box);
        m_articles[std::size_t(i)] = box;
    }
    for (int k = 0; k < 2; ++k) {
        auto *box = new QCheckBox(pelicanBonusName(k));
        box->setObjectName(QStringLiteral("cbBonus%1").arg(k));
        connect(box, &QCheckBox::toggled, this, [this, k](bool on) {
            if (on)
                chooseBonus(k);
        });
        // The bonus boxes belong to the second page and stay hidden until "Volgende" is pressed.
        box->hide();
        layout->addWidget(box);
        m_bonuses[std::size_t(k)] = box;
    }
    m_lblArticle = addLabel(layout, "lblArticle", QStringLiteral("Artikel:"));
    m_lblArticleName = addLabel(layout, "lblArticleName");
    m_lblBonus = addLabel(layout, "lblBonus", QStringLiteral("Bonus:"));
    m_lblBonusName = addLabel(layout, "lblBonusName");
    m_btnNext = addButton(layout, "btnNext", QStringLiteral("Volgende"));
    m_btnPrevious = addButton(layout, "btnPrevious", QStringLiteral("Vorige"));
    m_btnCommit = addButton(layout, "btnCommit", QStringLiteral("Transactie doorvoeren"));
    // These labels and buttons appear step by step as the choices are made.
    for (QWidget *hidden : {static_cast<QWidget *>(m_lblArticle), static_cast<QWidget *>(m_lblArticleName),
                            static_cast<QWidget *>(m_lblBonus), static_cast<QWidget *>(m_lblBonusName),
                            static_cast<QWidget *>(m_btnNext), static_cast<QWidget *>(m_btnPrevious),
                            static_cast<QWidget *>(m_btnCommit)})
        hidden->hide();
    layout->addStretch();
    connect(m_btnNext, &QPushButton::clicked, this, &TfrmPelicanBonus::btnNextClick);
    connect(m_btnPrevious, &QPushButton::clicked, this, &TfrmPelicanBonus::btnPreviousClick);
    connect(m_btnCommit, &QPushButton::clicked, this, [this] { closeWithResult(framework::mrOk); });
    resize(kWidth, kHeight);
}

void TfrmPelicanBonus::chooseArticle(int article)
{
    m_article = article;
    checkOnly(m_articles, article);
    m_lblArticle->show();
    m_lblArticleName->setText(pelicanArticleName(article));
    m_lblArticleName->show();
    // "Volgende" appears only after an article has been chosen.
    m_btnNext->show();
}

void TfrmPelicanBonus::chooseBonus(int kind)
{
    m_kind = kind;
    checkOnly(m_bonuses, kind);
    m_lblBonus->show();
    m_lblBonusName->setText(pelicanBonusName(kind));
    m_lblBonusName->show();
    // Choosing a bonus is the only step that reveals the commit button.
    m_btnCommit->show();
}

void TfrmPelicanBonus::btnNextClick()
{
    for (QCheckBox *box : m_articles)
        box->hide();
    m_btnNext->hide();
    for (QCheckBox *box : m_bonuses)
        box->show();
    m_btnPrevious->show();
    // Coming back to the bonus page shows commit again only if a bonus was chosen earlier.
    m_btnCommit->setVisible(m_kind >= 0);
}

void TfrmPelicanBonus::btnPreviousClick()
{
    for (QCheckBox *box : m_bonuses)
        box->hide();
    m_btnPrevious->hide();
    // Commit is hidden on the article page, which also stops Enter from committing there.
    m_btnCommit->hide();
    for (QCheckBox *box : m_articles)
        box->show();
    // "Volgende" shows again only while m_article is not negative, as it is after an article has
    // been chosen.
    m_btnNext->setVisible(m_article >= 0);
}

void TfrmPelicanBonus::enterReleased()
{
    // Enter commits as the commit button does: only while it shows (not after "Vorige").
    if (m_article >= 0 && m_kind >= 0 && !m_btnCommit->isHidden())
        closeWithResult(framework::mrOk);
}

TfrmRivermoor::TfrmRivermoor(FuelStation &station, QWidget *parent) : framework::TfrmBasic(parent)
{
    setObjectName(QStringLiteral("frmRivermoor"));
    windowBar()->setShowGlyph(false);
    windowBar()->setOpenCentered(true);
    auto *layout = new QVBoxLayout(clientArea());
    for (const FuelCategoryRow &row : kFuelCategories) {
        // The empty name is replaced below by one that carries the category number, such as
        // "btnCategory3".
        QPushButton *button = addButton(layout, "", QString::fromLatin1(row.button));
        button->setObjectName(QStringLiteral("btnCategory%1").arg(row.category));
        button->setMinimumHeight(64);
        // The station is held by reference and must outlive the dialog; each click both chooses a
        // category and closes, so one press finishes the dialog.
        connect(button, &QPushButton::clicked, this, [this, &station, category = row.category] {
            station.choose(category);
            closeWithResult(framework::mrOk);
        });
    }
    resize(kWidth, kHeight);
}

} // namespace transactions::dialogs
