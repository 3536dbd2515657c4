#pragma once

#include <QFrame>
#include <QPoint>

class QToolButton;

namespace terminal {

// The touch keyboard panel ("pnlKeyboard") of the main window. Its keys type into the control
// that has the focus without taking it; pressing the panel itself drags it within the window;
// btnHideKeyboard asks the main window to hide it.
class OnScreenKeyboard : public QFrame {
    Q_OBJECT

public:
    explicit OnScreenKeyboard(QWidget *parent = nullptr);

Q_SIGNALS:
    void hideRequested();
    // The panel was dragged to a new place.
    void moved();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QToolButton *makeKey(const QString &caption, int key, const QString &text);
    void type(int key, const QString &text);

    bool m_dragging = false;
    QPoint m_dragOffset;
};

} // namespace terminal
