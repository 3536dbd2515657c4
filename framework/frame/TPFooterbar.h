#pragma once

#include <QColor>
#include <QWidget>

namespace framework {

class TPFooterButtons;

// The 28-pixel bar at the bottom of windows that take a decision; holds the footer buttons.
class TPFooterbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;

    explicit TPFooterbar(QWidget *parent = nullptr);

    TPFooterButtons *buttons() const { return m_buttons; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TPFooterButtons *m_buttons = nullptr;
    QColor m_color;
};

} // namespace framework
