/*
 * Shows one gift card as a white framed column of centred, word-wrapping labels. The constructor
 * creates the labels in their display order and ends with clear. showView copies texts from a
 * CustomerView: credit and number are always shown, the blocked label follows the blocked flag,
 * and the kind, company, note and expiry labels appear only when they have text.
 */
#include "GiftCardPanel.h"

#include "PanelStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace terminal {
namespace {

void setShownText(QLabel *label, const QString &text)
{
    label->setText(text);
    // An empty text hides the label, so missing data leaves no blank gap in the column.
    label->setVisible(!text.isEmpty());
}

} // namespace

GiftCardPanel::GiftCardPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlGiftCard"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    setMinimumWidth(360);

    auto *layout = new QVBoxLayout(this);
    // A point size of 0 keeps the default font. Each label is added to the layout as it is
    // created, so the creation order below is the order on screen.
    const auto makeLabel = [&](const char *name, int points, const QColor &colour) {
        auto *label = panelstyle::makeLabel(this, name);
        label->setAlignment(Qt::AlignHCenter);
        label->setWordWrap(true);
        if (points > 0)
            panelstyle::emphasise(label, points, colour);
        layout->addWidget(label);
        return label;
    };
    m_lblTitle = makeLabel("lblGiftCardTitle", 12, panelstyle::kNavy);
    // The title and the blocked text are fixed here; showView changes only whether the blocked
    // label is visible.
    m_lblTitle->setText(QStringLiteral("Gift card"));
    m_lblGiftCardNbr = makeLabel("lblGiftCardNbr", 11, panelstyle::kNavy);
    m_lblCredit = makeLabel("lblCredit", 22, panelstyle::kNavy);
    m_lblBlocked = makeLabel("lblGiftCardBlocked", 10, Qt::red);
    m_lblBlocked->setText(QStringLiteral("GEBLOKKEERD"));
    m_lblGiftCardType = makeLabel("lblGiftCardType", 0, {});
    m_lblCustComp = makeLabel("lblCustComp", 10, Qt::black);
    m_lblCardNote = makeLabel("lblCardNote", 0, {});
    m_lblExpired = makeLabel("lblExpired", 0, {});
    layout->addStretch();
    // Showing an empty view right away hides the optional labels and the blocked label until the
    // first card arrives.
    clear();
}

void GiftCardPanel::showView(const CustomerView &view)
{
    // Credit and card number are set without a visibility change, so they stay in place even when
    // empty.
    m_lblCredit->setText(view.credit);
    m_lblGiftCardNbr->setText(view.giftCardNumber);
    m_lblBlocked->setVisible(view.blocked);
    setShownText(m_lblGiftCardType, view.giftCardType);
    setShownText(m_lblCustComp, view.company);
    setShownText(m_lblCardNote, view.cardNote);
    setShownText(m_lblExpired, view.expired);
}

void GiftCardPanel::clear()
{
    showView(CustomerView{});
}

} // namespace terminal
