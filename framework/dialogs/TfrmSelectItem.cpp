/*
 * Builds a pick-one dialog: a non-editable combo box in a vertical layout, above a footer whose Ok
 * is enabled only while an item is selected. currentIndexChanged keeps Ok's state current.
 */
#include "TfrmSelectItem.h"

#include "frame/TPFooterButtons.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace framework {

TfrmSelectItem::TfrmSelectItem(QWidget *parent) : TfrmBasicFooter(parent)
{
    setObjectName(QStringLiteral("frmSelectItem"));
    setCaption(QStringLiteral("Select item"));
    windowBar()->setMovable(true);
    windowBar()->setOpenCentered(true);

    m_cmbItems = new QComboBox(clientArea());
    m_cmbItems->setObjectName(QStringLiteral("cmbItems"));
    m_cmbItems->setEditable(false);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(m_cmbItems);
    layout->addStretch(1);
    resize(320, 120);

    footer()->setShowBtnOk(true);
    footer()->setShowBtnNo(false);
    footer()->setShowBtnCancel(false);
    footer()->setDefaultButton(FooterButton::Ok);
    connect(m_cmbItems, &QComboBox::currentIndexChanged, this, &TfrmSelectItem::updateOk);
    updateOk();
}

void TfrmSelectItem::setItems(const QStringList &items)
{
    m_cmbItems->clear();
    m_cmbItems->addItems(items);
    // clear and addItems can leave the first item current, so the index is set to -1 and Ok is
    // checked again.
    m_cmbItems->setCurrentIndex(-1);
    updateOk();
}

void TfrmSelectItem::setShowCancel(bool show)
{
    footer()->setShowBtnCancel(show);
}

QString TfrmSelectItem::selectedText() const
{
    // With index -1 an empty string is returned explicitly.
    return m_cmbItems->currentIndex() < 0 ? QString() : m_cmbItems->currentText();
}

void TfrmSelectItem::updateOk()
{
    footer()->button(FooterButton::Ok)->setEnabled(m_cmbItems->currentIndex() >= 0);
}

} // namespace framework
