#pragma once

#include "TfrmWebcam.h"

#include <functional>
#include <string>

class QWidget;

namespace devices {

// What the photo panel needs of the main window.
struct PhotoPanelHost {
    // The panel's parent.
    QWidget *clientArea = nullptr;
    // The panel sits left of it at its top.
    QWidget *customerPanel = nullptr;
    // The holder is being edited: the photo controls are enabled.
    std::function<bool()> customerBeingEdited;
};

// The main window's photo panel (pnlWebCam): made at the first lookup that shows a photo, placed
// left of the customer panel, its controls following the customer's editing.
class PhotoPanelControl {
public:
    // Without a camera the capture device is used, or the file or folder STAMPWISE_PHOTO_SOURCE names.
    PhotoPanelControl(WebcamSetup setup, TfrmWebcam::FrameSourceFactory camera, PhotoPanelHost host);

    // The card's photo beside the customer panel.
    void showFor(const std::string &projectCode, int cardNumber);
    // After the customer panel's edit, save or cancel: the controls follow once the editor switched.
    void followEditing();
    void reset();

private:
    PhotoPanelHost m_host;
    TfrmWebcam *m_panel = nullptr;
};

} // namespace devices
