/*
 * Reads and writes one window's placement as a settings group in per-user native settings named
 * after the program file. storePlacement always writes the maximised flag, and writes the four
 * edges only for a normal window with known geometry. loadPlacement takes the maximised key as the
 * sign that anything is stored and drops a rectangle it cannot read whole.
 */
#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

namespace framework {

namespace {

constexpr auto kOrganisation = "Linden";

QSettings placementSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QString::fromLatin1(kOrganisation),
                     programFileName());
}

std::optional<int> readInt(const QSettings &settings, const QString &key)
{
    bool ok = false;
    // A missing key or a non-numeric value leaves ok false, so the caller gets no value rather
    // than 0.
    const int value = settings.value(key).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QString programFileName()
{
    const QString path = QCoreApplication::applicationFilePath();
    // completeBaseName drops only the last suffix: "/opt/x/my.tool.exe" gives "my.tool". The
    // application name is used when the path or that name is empty.
    const QString name = path.isEmpty() ? QString() : QFileInfo(path).completeBaseName();
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

QString placementGroup(const QString &owner, const QString &className)
{
    return QStringLiteral("FormStorage/%1_%2").arg(owner, className);
}

void storePlacement(const QString &owner, const QString &className, const WindowPlacement &placement)
{
    QSettings settings = placementSettings();
    settings.beginGroup(placementGroup(owner, className));
    settings.setValue(QStringLiteral("Maximized"), placement.maximized);
    // Nothing here removes Left, Top, Width or Height, so a maximised store leaves behind whatever
    // normal geometry an earlier store wrote.
    if (!placement.maximized && placement.geometry) {
        settings.setValue(QStringLiteral("Left"), placement.geometry->left());
        settings.setValue(QStringLiteral("Top"), placement.geometry->top());
        settings.setValue(QStringLiteral("Width"), placement.geometry->width());
        settings.setValue(QStringLiteral("Height"), placement.geometry->height());
    }
    settings.endGroup();
    settings.sync();
}

std::optional<WindowPlacement> loadPlacement(const QString &owner, const QString &className)
{
    QSettings settings = placementSettings();
    settings.beginGroup(placementGroup(owner, className));
    if (!settings.contains(QStringLiteral("Maximized")))
        return std::nullopt;

    WindowPlacement placement;
    placement.maximized = settings.value(QStringLiteral("Maximized")).toBool();
    const auto left = readInt(settings, QStringLiteral("Left"));
    const auto top = readInt(settings, QStringLiteral("Top"));
    const auto width = readInt(settings, QStringLiteral("Width"));
    const auto height = readInt(settings, QStringLiteral("Height"));
    // All four must read and the size must be positive; a stored Width of 0 leaves geometry empty.
    if (left && top && width && height && *width > 0 && *height > 0)
        placement.geometry = QRect(*left, *top, *width, *height);
    // A normal window without a usable rectangle has nothing to restore.
    if (!placement.maximized && !placement.geometry)
        return std::nullopt;
    return placement;
}

} // namespace framework
