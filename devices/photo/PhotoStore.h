#pragma once

#include <ProgramFolder.h>

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>
#include <string>

namespace devices {

// Photos of card holders: one JPEG per project and card in the program's images folder
// ("images/img" + project + "__" + card number + ".jpg"), kept on this terminal only and, as
// they show a person, readable by the terminal's user alone.
class PhotoStore {
public:
    explicit PhotoStore(terminal::ProgramFolder folder) : m_folder(std::move(folder)) {}

    QString photoFile(const std::string &projectCode, int cardNumber) const;
    // Temp/temp.jpg: a picture just taken, until it is kept.
    QString captureFile() const;

    // Writes a picture as the card's photo (the images folder is made when missing). The earlier
    // photo is replaced only once the new one is completely written.
    bool keep(const QImage &photo, const QString &photoFile) const;
    // The taken picture becomes the card's photo, as keep does; the capture file goes once it is
    // kept, and stays when it could not be.
    bool keepCapture(const QString &photoFile) const;
    bool saveCapture(const QImage &picture) const;
    // A picture taken but not kept is deleted: it must never be filed under another card.
    void dropCapture() const;
    bool remove(const QString &photoFile) const;

private:
    terminal::ProgramFolder m_folder;
};

// The side of the square photo.
inline constexpr int kPhotoSide = 200;

// The scale a picture is shown at: 1, lowered in steps of 0.0005 until its longer side is at
// most 200 pixels.
double photoScale(QSize picture);

// The picture scaled by photoScale and centred on a white 200 x 200 square.
QImage composePhoto(const QImage &picture);

// A picture file as a picture, or the text saying why it is none.
struct LoadedPicture {
    QImage picture;
    QString error;
};
LoadedPicture loadPicture(const QString &file, int language);

} // namespace devices
