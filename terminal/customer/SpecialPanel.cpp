/*
 * Builds the read-only company-card panel and fills it from a CustomerView. The constructor
 * creates the line edits by object name only and keeps no pointers to them. kEditTexts pairs those
 * names with the CustomerView members they show, and showView finds each edit again with
 * findChild. clear goes through showView with a default view, then unselects the gender list.
 * Every widget is created with the panel as parent or inside its layouts, so the panel owns them.
 */
#include "SpecialPanel.h"

#include "PanelStyle.h"

#include <Captions.h>
#include <Translations.h>

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <array>
#include <utility>

namespace terminal {
namespace {

using ViewText = QString CustomerView::*;

// Each name must match an object name given in the constructor. A name with no matching child is
// skipped by showView without notice.
constexpr std::array kEditTexts = std::to_array<std::pair<const char *, ViewText>>({
    {"edtSpecialCardNbr", &CustomerView::cardNumber},
    {"edtSpecialBalance", &CustomerView::balance},
    {"edtSpecialSirName", &CustomerView::sirName},
    {"edtSpecialFirstLetters", &CustomerView::firstLetters},
    {"edtSpecialNameAdd", &CustomerView::nameAdd},
    {"edtSpecialFirstName", &CustomerView::firstName},
});

} // namespace

SpecialPanel::SpecialPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlSpecial"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setMinimumWidth(420);

    auto *outer = new QVBoxLayout(this);
    auto *header = new QHBoxLayout;
    m_lblSpecialWelcome = panelstyle::makeLabel(this, "lblSpecialWelcome");
    panelstyle::emphasise(m_lblSpecialWelcome, 14, panelstyle::kNavy);
    m_lblSpecialBalance = panelstyle::makeLabel(this, "lblSpecialBalance");
    panelstyle::emphasise(m_lblSpecialBalance, 12, panelstyle::kNavy);
    header->addWidget(m_lblSpecialWelcome, 1);
    header->addWidget(m_lblSpecialBalance);
    outer->addLayout(header);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    outer->addLayout(form);
    // Every edit starts read-only. Edits are found later only by their object name.
    const auto edit = [&](const char *name) {
        auto *field = new QLineEdit(this);
        field->setObjectName(QString::fromLatin1(name));
        panelstyle::setFieldEditable(field, false);
        return field;
    };
    const auto label = [this](const char *name) { return panelstyle::makeLabel(this, name); };
    // Puts several widgets into one container without margins, so that one form row holds them all
    // under a single caption.
    const auto row = [&](QLabel *caption, std::initializer_list<QWidget *> fields) {
        auto *container = new QWidget(this);
        auto *layout = new QHBoxLayout(container);
        layout->setContentsMargins(0, 0, 0, 0);
        for (QWidget *field : fields)
            layout->addWidget(field);
        form->addRow(caption, container);
    };
    // The blocked label sits on the card-number row. showView shows or hides it according to
    // view.blocked.
    m_lblSpecialBlocked = label("lblSpecialBlocked");
    m_lblSpecialBlocked->setText(QStringLiteral("GEBLOKKEERD"));
    panelstyle::emphasise(m_lblSpecialBlocked, 10, Qt::red);
    row(label("lblSpecialCardNbr"), {edit("edtSpecialCardNbr"), edit("edtSpecialBalance"), m_lblSpecialBlocked});
    row(label("lblSpecialSirName"), {edit("edtSpecialSirName")});
    row(label("lblSpecialFirstLetters"), {edit("edtSpecialFirstLetters"), edit("edtSpecialNameAdd")});
    m_cmbSpecialGender = new QComboBox(this);
    m_cmbSpecialGender->setObjectName(QStringLiteral("cmbSpecialGender"));
    // The leading empty entry makes index 0 mean no gender, so genderIndex 1 and 2 select the two
    // translated entries.
    m_cmbSpecialGender->addItems({QString(), TranslationLine(6), TranslationLine(7)});
    panelstyle::setFieldEditable(m_cmbSpecialGender, false);
    row(label("lblSpecialFirstName"), {edit("edtSpecialFirstName"), m_cmbSpecialGender});
    // The label lambda keeps no pointer, so the card-number caption is found again by object name.
    // The lookup relies on that label having been created just above.
    findChild<QLabel *>(QStringLiteral("lblSpecialCardNbr"))->setText(TranslationLine(25));
    outer->addStretch();
    applyCaptions(this);
    // Starts the panel empty, with no gender selected.
    clear();
}

void SpecialPanel::showView(const CustomerView &view)
{
    for (const auto &[name, member] : kEditTexts)
        if (auto *field = findChild<QLineEdit *>(QString::fromLatin1(name)))
            field->setText(view.*member);
    m_lblSpecialWelcome->setText(view.specialWelcome);
    m_lblSpecialBalance->setText(view.balanceLabel);
    m_lblSpecialBlocked->setVisible(view.blocked);
    // Blocks the combo box's signals while its index is set, so filling the panel is not reported
    // as a change of gender.
    const QSignalBlocker blocker(m_cmbSpecialGender);
    m_cmbSpecialGender->setCurrentIndex(view.genderIndex);
}

void SpecialPanel::clear()
{
    showView(CustomerView{});
    // Index -1 selects no entry at all, not even the empty one that the default view's index
    // chose.
    m_cmbSpecialGender->setCurrentIndex(-1);
}

} // namespace terminal
