/*
 * Adds a footer bar below the client area of a TfrmBasic and routes Enter, Escape and Tab to the
 * footer buttons. While the window is shown, an application-wide event filter sees each key event
 * of the window's widgets before they do; handleKey decides whether to consume it and calls the
 * virtual key actions, which subclasses may replace.
 */
#include "TfrmBasicFooter.h"

#include "TPFooterButtons.h"
#include "TPFooterbar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace framework {

namespace {

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

TfrmBasicFooter::TfrmBasicFooter(QWidget *parent) : TfrmBasic(parent)
{
    m_footerBar = new TPFooterbar(this);
    frameLayout()->addWidget(m_footerBar);
}

TPFooterButtons *TfrmBasicFooter::footer() const
{
    return m_footerBar->buttons();
}

void TfrmBasicFooter::showEvent(QShowEvent *event)
{
    TfrmBasic::showEvent(event);
    // Spontaneous show events come from the system, e.g. restoring a minimised window; only a show
    // by the program resets the look, the Enter flag and the filter.
    if (event->spontaneous())
        return;
    const bool modal = isModal() || windowModality() != Qt::NonModal;
    setAutoFillBackground(modal);
    QPalette palette = this->palette();
    // Non-modal windows get the application's window colour back, so a window shown both ways
    // looks right each time.
    palette.setColor(QPalette::Window, modal ? kModalBackground : QApplication::palette().color(QPalette::Window));
    setPalette(palette);
    m_enterDown = false;
    // Key preview: the application filter sees keys before the focused control does.
    qApp->installEventFilter(this);
}

void TfrmBasicFooter::hideEvent(QHideEvent *event)
{
    TfrmBasic::hideEvent(event);
    // Removing the filter only on a non-spontaneous hide keeps key preview across minimising.
    if (!event->spontaneous())
        qApp->removeEventFilter(this);
}

bool TfrmBasicFooter::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched->isWidgetType()) {
        auto *receiver = static_cast<QWidget *>(watched);
        // Only keys aimed at this window's widgets are handled; other windows get their keys
        // untouched.
        if (receiver->window() == this)
            return handleKey(receiver, static_cast<QKeyEvent *>(event));
    }
    return TfrmBasic::eventFilter(watched, event);
}

bool TfrmBasicFooter::inMultiLineField() const
{
    const QWidget *focus = focusWidget();
    if (const auto *edit = qobject_cast<const QTextEdit *>(focus))
        return !edit->isReadOnly();
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(focus))
        return !edit->isReadOnly();
    return false;
}

bool TfrmBasicFooter::handleKey(QWidget *receiver, QKeyEvent *event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if (isEnter(event)) {
        // Returning false lets an editable text field take a plain Enter as a new line.
        if (inMultiLineField() && !event->modifiers().testFlag(Qt::ControlModifier))
            return false;
        // Repeats of a held Enter are swallowed, so holding it presses the default once, on
        // release.
        if (event->isAutoRepeat())
            return true;
        if (press) {
            m_enterDown = true;
        } else if (m_enterDown) {
            m_enterDown = false;
            enterReleased();
        }
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        if (!event->isAutoRepeat()) {
            if (press)
                escapePressed();
            else
                escapeReleased();
        }
        return true;
    }
    // A key event that a control ignores travels on to its parents; the default moves once,
    // where the event starts.
    const QWidget *start = focusWidget() ? focusWidget() : this;
    // Tab is passed on (false) so focus still moves; Ctrl+Tab and Alt+Tab are left out.
    if (press && event->key() == Qt::Key_Tab && receiver == start
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        tabPressed();
    return false;
}

void TfrmBasicFooter::tabPressed()
{
    footer()->moveDefaultToNext();
}

void TfrmBasicFooter::enterReleased()
{
    footer()->pressDefault();
}

void TfrmBasicFooter::escapePressed()
{
    if (footer()->showBtnCancel())
        footer()->press(FooterButton::Cancel);
    else if (footer()->showBtnNo())
        footer()->press(FooterButton::No);
}

} // namespace framework
