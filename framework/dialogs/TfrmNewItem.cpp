/*
 * Builds a one-line name entry dialog on the footer frame: a label with a buddy field in a
 * vertical layout, with Ok and Cancel in the footer. updateOk keeps Ok's enabled state in step
 * with the field's text. The footer's Ok handler checks the optional mask before the dialog may
 * close.
 */
#include "TfrmNewItem.h"

#include "frame/TPFooterButtons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace framework {

TfrmNewItem::TfrmNewItem(QWidget *parent) : TfrmBasicFooter(parent)
{
    setObjectName(QStringLiteral("frmNewItem"));
    setCaption(QStringLiteral("New item"));
    windowBar()->setMovable(true);
    windowBar()->setOpenCentered(true);

    m_lblName = new QLabel(QStringLiteral("Name"), clientArea());
    // Plain text format, so a label passed to setLabel shows markup characters as typed.
    m_lblName->setTextFormat(Qt::PlainText);
    m_lblName->setObjectName(QStringLiteral("lblName"));
    m_edtName = new QLineEdit(clientArea());
    m_edtName->setObjectName(QStringLiteral("edtName"));
    m_edtName->setMaxLength(kMaxLength);
    m_lblName->setBuddy(m_edtName);

    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(m_lblName);
    layout->addWidget(m_edtName);
    layout->addStretch(1);
    resize(360, 140);

    footer()->setShowBtnOk(true);
    footer()->setShowBtnNo(false);
    footer()->setShowBtnCancel(true);
    footer()->setDefaultButton(FooterButton::Ok);
    // Setting continueClosing to false keeps the dialog open, and the field's text is selected so
    // the user can correct it.
    footer()->setOnOk([this](bool &continueClosing) {
        if (!textMatchesMask()) {
            continueClosing = false;
            m_edtName->setFocus();
            m_edtName->selectAll();
        }
    });
    connect(m_edtName, &QLineEdit::textChanged, this, &TfrmNewItem::updateOk);
    updateOk();
    m_edtName->setFocus();
}

void TfrmNewItem::setLabel(const QString &label)
{
    m_lblName->setText(label);
}

void TfrmNewItem::setMask(const QString &regularExpression)
{
    m_hasMask = !regularExpression.isEmpty();
    // anchoredPattern makes the expression match the whole text; for example, the mask [0-9]+
    // rejects 12a.
    m_mask = QRegularExpression(QRegularExpression::anchoredPattern(regularExpression));
}

void TfrmNewItem::setText(const QString &text)
{
    m_edtName->setText(text);
}

QString TfrmNewItem::text() const
{
    return m_edtName->text();
}

bool TfrmNewItem::textMatchesMask() const
{
    // An invalid expression never matches, so with a bad mask Ok cannot close the dialog.
    return !m_hasMask || (m_mask.isValid() && m_mask.match(m_edtName->text()).hasMatch());
}

void TfrmNewItem::updateOk()
{
    // Text made only of spaces counts as empty and keeps Ok disabled.
    footer()->button(FooterButton::Ok)->setEnabled(!m_edtName->text().trimmed().isEmpty());
}

} // namespace framework
