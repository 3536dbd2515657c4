#pragma once

#include <QRect>
#include <QString>

#include <optional>

namespace framework {

// A window's stored placement: maximised or not, and its normal geometry when known.
struct WindowPlacement {
    bool maximized = false;
    std::optional<QRect> geometry;
};

// The program file's name without extension: the application part of the settings key.
QString programFileName();

// "FormStorage/<owner>_<className>".
QString placementGroup(const QString &owner, const QString &className);

// Stored per user under organisation "Linden", application programFileName(): Maximized,
// and when not maximised Left, Top, Width and Height.
void storePlacement(const QString &owner, const QString &className, const WindowPlacement &placement);
// std::nullopt when nothing usable is stored; unreadable numbers count as not stored.
std::optional<WindowPlacement> loadPlacement(const QString &owner, const QString &className);

} // namespace framework
