#pragma once

#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QToolButton;

namespace reader {

class CamReader;

// The reader's window "Scanner": the camera picture (imgCameraView) fills it, a click on it
// starts or stops the camera; a small button opens a drawer with the camera list (cbCameras
// under "Select camera"); lblInfo at the top right names the chosen camera. Always on top, a
// tool window. Closing it stops the camera and ends the program (closed()).
class TfrmCamFMX : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 340;
    static constexpr int kClientHeight = 338;

    explicit TfrmCamFMX(CamReader &reader, QWidget *parent = nullptr);

    // Shows a message over the window once the current event is done (a command may ask for
    // one while the messenger is still reading).
    void showMessage(const QString &text);

signals:
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillCameraList();
    void showFrame(const QImage &frame);
    void showSelection(int index, const QString &name);
    void placeControls();

    CamReader &m_reader;
    QLabel *m_view;
    QToolButton *m_drawerButton;
    QFrame *m_drawer;
    QComboBox *m_cameras;
    QLabel *m_info;
    bool m_listFilled = false;
};

} // namespace reader
