/*
 * Builds the on-screen keyboard and drives it. makeKey gives each key a Qt key code and a text. A
 * click sends a key press and release with these to the focused widget. Keys never take focus, so
 * the focus stays on the field being typed into. The mouse handlers drag the panel and keep it
 * inside its parent.
 */
#include "OnScreenKeyboard.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace terminal {
namespace {

// Key height and minimum width; space is six keys wide and backspace two.
constexpr int kKeySize = 44;

// Rows of character keys; the last row gets the editing keys.
constexpr const char *kRows[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL@", "ZXCVBNM.-_"};

} // namespace

OnScreenKeyboard::OnScreenKeyboard(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlKeyboard"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(220, 224, 236));
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);

    auto *top = new QHBoxLayout;
    top->addStretch();
    auto *hide = new QToolButton(this);
    hide->setObjectName(QStringLiteral("btnHideKeyboard"));
    hide->setText(QStringLiteral("\u2715"));
    hide->setFocusPolicy(Qt::NoFocus);
    hide->setFixedSize(28, 24);
    connect(hide, &QToolButton::clicked, this, &OnScreenKeyboard::hideRequested);
    top->addWidget(hide);
    layout->addLayout(top);

    for (const char *row : kRows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(4);
        for (const char *c = row; *c; ++c) {
            const QString text = QString(QLatin1Char(*c));
            // Letters and digits have Qt key codes equal to their character code, for example
            // Qt::Key_A is 'A'. "@", ".", "-" and "_" send key 0 and are carried by the text
            // alone.
            const int key = (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ? int(*c) : 0;
            // The caption is upper case but the typed text is lower case, so the "Q" key types
            // "q".
            line->addWidget(makeKey(text, key, text.toLower()));
        }
        layout->addLayout(line);
    }
    auto *edit = new QHBoxLayout;
    edit->setSpacing(4);
    QToolButton *space = makeKey(QString(), Qt::Key_Space, QStringLiteral(" "));
    space->setObjectName(QStringLiteral("btnKeySpace"));
    space->setMinimumWidth(kKeySize * 6);
    // Backspace sends only its key code, with no text.
    QToolButton *back = makeKey(QStringLiteral("\u232B"), Qt::Key_Backspace, QString());
    back->setObjectName(QStringLiteral("btnKeyBackspace"));
    back->setMinimumWidth(kKeySize * 2);
    edit->addWidget(space);
    edit->addWidget(back);
    layout->addLayout(edit);
    adjustSize();
}

QToolButton *OnScreenKeyboard::makeKey(const QString &caption, int key, const QString &text)
{
    auto *button = new QToolButton(this);
    button->setText(caption);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedHeight(kKeySize);
    button->setMinimumWidth(kKeySize);
    connect(button, &QToolButton::clicked, this, [this, key, text] { type(key, text); });
    return button;
}

void OnScreenKeyboard::type(int key, const QString &text)
{
    QWidget *target = QApplication::focusWidget();
    // With no focused widget a key press does nothing.
    if (!target)
        return;
    // No modifier is sent, so the text alone decides the character typed.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void OnScreenKeyboard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QFrame::mousePressEvent(event);
        return;
    }
    m_dragging = true;
    // Remembers where the panel sat relative to the cursor. Later moves add only the cursor's
    // movement since this press to the panel's position.
    m_dragOffset = event->globalPosition().toPoint() - pos();
}

void OnScreenKeyboard::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !parentWidget()) {
        QFrame::mouseMoveEvent(event);
        return;
    }
    // The panel stays inside the main window.
    const QPoint wanted = event->globalPosition().toPoint() - m_dragOffset;
    // The room left for the panel inside the parent. It is kept at least 0, so a panel larger than
    // its parent is pinned at the top left and clamp never gets an upper bound below 0.
    const QSize room = parentWidget()->size() - size();
    move(std::clamp(wanted.x(), 0, std::max(0, room.width())), std::clamp(wanted.y(), 0, std::max(0, room.height())));
    Q_EMIT moved();
}

void OnScreenKeyboard::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing any button ends a drag.
    m_dragging = false;
    QFrame::mouseReleaseEvent(event);
}

} // namespace terminal
