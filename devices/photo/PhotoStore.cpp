#include "PhotoStore.h"

#include <LookupDecision.h>
#include <LanguageTexts.h>
#include <OwnerOnlyFile.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

#include <functional>

#include <cstdio>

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

// Writes `target` through a new owner-only file beside it, renamed over the target once
// `write` has filled it: the earlier file stays whole when anything fails.
bool replaceThrough(const QString &target, const std::function<bool(const QString &)> &write)
{
    const QString fresh = target + QStringLiteral(".new");
    QFile::remove(fresh);
    const bool written = makeFolderOf(target) && ownerOnly(fresh) && write(fresh)
        && ::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) == 0;
    if (!written)
        QFile::remove(fresh);
    return written;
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
    return !photo.isNull() && replaceThrough(photoFile, [&photo](const QString &fresh) { return photo.save(fresh, "JPG"); });
}

bool PhotoStore::saveCapture(const QImage &picture) const
{
    return keep(picture, captureFile());
}

bool PhotoStore::keepCapture(const QString &photoFile) const
{
    QFile capture(captureFile());
    if (!capture.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = capture.readAll();
    if (capture.error() != QFileDevice::NoError || bytes.isEmpty())
        return false;
    capture.close();
    const bool kept = replaceThrough(photoFile, [&bytes](const QString &fresh) {
        QFile out(fresh);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.flush();
    });
    if (kept)
        dropCapture();
    return kept;
}

void PhotoStore::dropCapture() const
{
    QFile::remove(captureFile());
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
