/*
 * Builds the Ok, No and Cancel push buttons of a footer from one table, tracks which are shown and
 * which one is the default, and turns a click into a handler call followed by closing the window
 * with the button's result. m_buttons, m_shown and m_handlers are indexed by index(), which maps
 * Ok, No and Cancel to 0, 1 and 2. Keys reach the buttons only through press() and pressDefault(),
 * which the owning window calls.
 */
#include "TPFooterButtons.h"

#include "MainWindow.h"
#include "ModalResult.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace framework {

namespace {

struct ButtonRow {
    FooterButton which;
    const char16_t *objectName;
    const char16_t *caption;
    int result;
};

constexpr std::array<ButtonRow, 3> kButtons{{
    {FooterButton::Ok, u"btnOk", u"Ok", mrOk},
    {FooterButton::No, u"btnNo", u"No", mrNo},
    {FooterButton::Cancel, u"btnCancel", u"Cancel", mrCancel},
}};

constexpr std::array<FooterButton, 3> kTabOrder{FooterButton::Ok, FooterButton::No, FooterButton::Cancel};

} // namespace

TPFooterButtons::TPFooterButtons(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("footerButtons"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 2, 6, 2);
    layout->setSpacing(6);
    // The stretch pushes the buttons to the right edge, where they line up in kButtons order.
    layout->addStretch(1);
    for (const ButtonRow &row : kButtons) {
        auto *button = new QPushButton(QString::fromUtf16(row.caption), this);
        button->setObjectName(QString::fromUtf16(row.objectName));
        // Keys are handled by the window; a focused button would answer Enter itself.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        button->setMinimumWidth(80);
        const FooterButton which = row.which;
        connect(button, &QPushButton::clicked, this, [this, which] { buttonClicked(which); });
        m_buttons[index(which)] = button;
        layout->addWidget(button);
        // Visibility starts from m_shown's defaults, so only Ok and Cancel appear until setShown
        // changes it.
        button->setVisible(m_shown[index(which)]);
    }
}

void TPFooterButtons::setShown(FooterButton which, bool show)
{
    if (which == FooterButton::None)
        return;
    m_shown[index(which)] = show;
    m_buttons[index(which)]->setVisible(show);
    // Keeps the rule that a hidden button is never the default.
    if (!show && m_default == which)
        setDefaultButton(FooterButton::None);
}

bool TPFooterButtons::isShown(FooterButton which) const
{
    return which != FooterButton::None && m_shown[index(which)];
}

void TPFooterButtons::setBtnOkCaption(const QString &caption) { button(FooterButton::Ok)->setText(caption); }
void TPFooterButtons::setBtnNoCaption(const QString &caption) { button(FooterButton::No)->setText(caption); }
void TPFooterButtons::setBtnCancelCaption(const QString &caption) { button(FooterButton::Cancel)->setText(caption); }
QString TPFooterButtons::btnOkCaption() const { return button(FooterButton::Ok)->text(); }
QString TPFooterButtons::btnNoCaption() const { return button(FooterButton::No)->text(); }
QString TPFooterButtons::btnCancelCaption() const { return button(FooterButton::Cancel)->text(); }

void TPFooterButtons::setDefaultButton(FooterButton which)
{
    // Asking for a hidden button, or None, clears the default instead.
    m_default = isShown(which) ? which : FooterButton::None;
    updateDefaultLook();
}

void TPFooterButtons::moveDefaultToNext()
{
    // With no default, start stays -1, so the first step lands on index 0 (Ok). Example: default
    // No (1) with only Ok and Cancel shown: step 1 tries index 2, Cancel, and takes it. With
    // nothing shown the default is left unchanged.
    int start = -1;
    for (int i = 0; i < 3; ++i)
        if (kTabOrder[i] == m_default)
            start = i;
    for (int step = 1; step <= 3; ++step) {
        const FooterButton candidate = kTabOrder[(start + step + 3) % 3];
        if (isShown(candidate)) {
            setDefaultButton(candidate);
            return;
        }
    }
}

void TPFooterButtons::updateDefaultLook()
{
    for (const ButtonRow &row : kButtons) {
        QPushButton *b = button(row.which);
        const bool isDefault = row.which == m_default;
        // The default flag and bold type both follow m_default, so only the default button, if
        // any, looks highlighted.
        b->setDefault(isDefault);
        QFont font = b->font();
        font.setBold(isDefault);
        b->setFont(font);
    }
}

QPushButton *TPFooterButtons::button(FooterButton which) const
{
    return which == FooterButton::None ? nullptr : m_buttons[index(which)];
}

bool TPFooterButtons::press(FooterButton which)
{
    QPushButton *b = button(which);
    if (!b || !isShown(which) || !b->isEnabled())
        return false;
    b->click();
    return true;
}

bool TPFooterButtons::pressDefault()
{
    return press(m_default);
}

void TPFooterButtons::buttonClicked(FooterButton which)
{
    bool continueClosing = true;
    // The handler gets continueClosing set to true and may clear it to keep the window open; with
    // no handler the window closes.
    if (const ContinueHandler &handler = m_handlers[index(which)])
        handler(continueClosing);
    if (!continueClosing)
        return;
    // Finds the button's row to pass its result, e.g. No closes with 7; window() is the top-level
    // window holding the footer.
    for (const ButtonRow &row : kButtons)
        if (row.which == which)
            closeWindow(window(), row.result);
}

} // namespace framework
