#pragma once

#include <QString>

namespace devices {

// The photo panel's hints in a language.
struct PhotoHints {
    QString start;
    QString capture;
    QString save;
    QString browse;
    QString remove;
};
PhotoHints photoHints(int language);

inline constexpr char16_t kStopWebcamHint[] = u"Stop webcam...";
inline constexpr char16_t kStartWebcamHint[] = u"Start webcam...";

// "Afbeelding verwijderen?" / "Delete picture?".
QString deletePhotoQuestion(int language);
// The panel's text when no camera can be started.
QString noCameraText(int language);

// The browse dialog's filter.
inline constexpr char16_t kPictureFilter[] =
    u"All (*.jpg *.jpeg *.bmp *.png);;JPEG Image File (*.jpg);;JPEG Image File (*.jpeg);;Bitmaps (*.bmp);;"
    u"Png files (*.png)";

} // namespace devices
