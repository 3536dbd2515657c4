#include "PhotoStore.h"

#include <LookupDecision.h>
#include <LanguageTexts.h>
#include <OwnerOnlyFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace devices {
namespace {

constexpr double kScaleStep = 0.0005;

constexpr terminal::LanguageTexts kNoPicture{{u"Dit bestand is geen afbeelding: ", u"This file is no picture: "}};

bool ownerOnly(const QString &file)
{
    return protocol::makeOwnerOnly(QFile::encodeName(file).toStdString());
}

bool makeFolderOf(const QString &file)
{
    return QDir().mkpath(QFileInfo(file).absolutePath());
}

} // namespace

QString PhotoStore::photoFile(const std::string &projectCode, int cardNumber) const
{
    return m_folder.path(terminal::cardPhotoFile(projectCode, cardNumber));
}

QString PhotoStore::captureFile() const
{
    return m_folder.path(QStringLiteral("Temp/temp.jpg"));
}

bool PhotoStore::keep(const QImage &photo, const QString &photoFile) const
{
    // The file is owner-only before the picture goes into it.
    return !photo.isNull() && makeFolderOf(photoFile) && ownerOnly(photoFile) && photo.save(photoFile, "JPG");
}

bool PhotoStore::saveCapture(const QImage &picture) const
{
    return keep(picture, captureFile());
}

bool PhotoStore::keepCapture(const QString &photoFile) const
{
    const QString capture = captureFile();
    if (!QFileInfo::exists(capture) || !makeFolderOf(photoFile))
        return false;
    QFile::remove(photoFile);
    const bool copied = QFile::copy(capture, photoFile) && ownerOnly(photoFile);
    QFile::remove(capture);
    return copied;
}

bool PhotoStore::remove(const QString &photoFile) const
{
    return QFile::remove(photoFile);
}

double photoScale(QSize picture)
{
    const int longer = std::max(picture.width(), picture.height());
    double scale = 1.0;
    int steps = 0;
    while (longer * scale > kPhotoSide && scale > kScaleStep) {
        ++steps;
        scale = 1.0 - steps * kScaleStep; // counted, so the steps add up without drift
    }
    return scale;
}

QImage composePhoto(const QImage &picture)
{
    QImage photo(kPhotoSide, kPhotoSide, QImage::Format_RGB32);
    photo.fill(Qt::white);
    if (picture.isNull())
        return photo;
    const double scale = photoScale(picture.size());
    const QSize scaled(qRound(picture.width() * scale), qRound(picture.height() * scale));
    QPainter painter(&photo);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint((kPhotoSide - scaled.width()) / 2, (kPhotoSide - scaled.height()) / 2), scaled),
                      picture);
    return photo;
}

LoadedPicture loadPicture(const QString &file, int language)
{
    QImageReader reader(file);
    reader.setAutoTransform(true);
    QImage picture = reader.read();
    if (picture.isNull())
        return {{}, kNoPicture.pick(language) + QFileInfo(file).fileName()};
    return {std::move(picture), {}};
}

} // namespace devices
