#pragma once

#include "TPWindowBar.h"

#include <QDialog>

class QSizeGrip;
class QVBoxLayout;

namespace framework {

// A pop-up window without system frame, framed by a window bar at the top. Content goes into
// clientArea(). Shown with exec() it is modal and returns Ok (1), No (7) or Cancel (2).
//
// Closing (bar, footer, accept/reject): a movable and sizable window other than the main
// window stores its placement; a window placed by its design position is moved off screen
// first so that nothing stays drawn while it goes; then it ends with its result.
class TfrmBasic : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBasic(QWidget *parent = nullptr);

    TPWindowBar *windowBar() const { return m_windowBar; }
    QWidget *clientArea() const { return m_client; }
    // Window bar caption and window title together.
    void setCaption(const QString &caption);
    QString caption() const;

    // A window shown at a position chosen by its caller (not centred, not stored).
    void setDesignPositioned(bool designPositioned) { m_designPositioned = designPositioned; }
    bool designPositioned() const { return m_designPositioned; }

    // Ends the window with a result (see above); handlers have already run.
    void closeWithResult(int result);

    void accept() override;
    void reject() override;
    void setVisible(bool visible) override;

protected:
    QVBoxLayout *frameLayout() const { return m_frameLayout; }
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Placement is kept for movable and sizable windows other than the main window.
    bool keepsPlacement() const;

private:
    void prepareToShow();
    void updateFrame();

    TPWindowBar *m_windowBar = nullptr;
    QWidget *m_client = nullptr;
    QVBoxLayout *m_frameLayout = nullptr;
    QSizeGrip *m_sizeGrip = nullptr;
    bool m_designPositioned = false;
};

} // namespace framework
