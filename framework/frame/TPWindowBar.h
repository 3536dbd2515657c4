#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace framework {

// The bar at the top of every window: glyph, caption and the buttons Copyright, Minimize,
// Maximize, Ok and Exit (objectNames btnCopyright, btnMinimize, btnMaximize, btnOk, btnExit).
// A movable bar is 26 pixels high and drags its window; otherwise it is 30 high.
//
// Exit and Ok first run their handler, which may clear the continue flag to keep the window
// open; then Exit closes the window with Cancel (on the main window: minimises the program
// and ends it) and Ok closes it with Ok.
class TPWindowBar : public QWidget {
    Q_OBJECT
public:
    using ContinueHandler = std::function<void(bool &continueClosing)>;

    static constexpr int kMovableHeight = 26;
    static constexpr int kFixedHeight = 30;

    explicit TPWindowBar(QWidget *parent = nullptr);

    void setCaption(const QString &caption);
    QString caption() const;
    void setGlyph(const QPixmap &glyph);
    QPixmap glyph() const { return m_glyph; }
    void setShowGlyph(bool show);
    bool showGlyph() const { return m_showGlyph; }
    void setHideBackground(bool hide);
    bool hideBackground() const { return m_hideBackground; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    void setShowBtnExit(bool show);
    void setShowBtnOk(bool show);
    void setShowBtnMinimize(bool show);
    void setShowBtnMaximize(bool show);
    void setShowBtnCopyright(bool show);
    bool showBtnExit() const;
    bool showBtnOk() const;
    bool showBtnMinimize() const;
    bool showBtnMaximize() const;
    bool showBtnCopyright() const;

    void setMovable(bool movable);
    bool movable() const { return m_movable; }
    void setSizable(bool sizable);
    bool sizable() const { return m_sizable; }
    // The window's maximised state; applied when the window is shown and by Maximize.
    void setMaximized(bool maximized);
    bool maximized() const { return m_maximized; }
    void setOpenCentered(bool centred);
    bool openCentered() const { return m_openCentered; }

    void setOnExit(ContinueHandler handler) { m_onExit = std::move(handler); }
    void setOnOk(ContinueHandler handler) { m_onOk = std::move(handler); }
    void setOnCopyright(std::function<void()> handler) { m_onCopyright = std::move(handler); }

    // Takes glyph, background flag and colour of another bar (message dialogs copy "mainbar").
    void copyLookFrom(const TPWindowBar &other);

    // What the buttons do; callable by code and tests.
    void exit();
    void ok();
    void minimize();
    void toggleMaximized();
    void copyright();

signals:
    // Sizable or maximised state changed: the window adapts its frame.
    void frameChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QToolButton *makeButton(const QString &objectName, QChar symbol);
    void updateGlyph();

    QLabel *m_glyphLabel = nullptr;
    QLabel *m_captionLabel = nullptr;
    QToolButton *m_btnCopyright = nullptr;
    QToolButton *m_btnMinimize = nullptr;
    QToolButton *m_btnMaximize = nullptr;
    QToolButton *m_btnOk = nullptr;
    QToolButton *m_btnExit = nullptr;

    QPixmap m_glyph;
    QColor m_color;
    bool m_showGlyph = true;
    bool m_hideBackground = false;
    bool m_movable = false;
    bool m_sizable = false;
    bool m_maximized = false;
    bool m_openCentered = false;
    bool m_dragging = false;
    QPoint m_dragOffset;

    ContinueHandler m_onExit;
    ContinueHandler m_onOk;
    std::function<void()> m_onCopyright;
};

} // namespace framework
