#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>

namespace framework::testing {

// Controls found by their objectName under `root`, as window tests look for them.
template <typename T = QWidget>
T *named(const QObject *root, const char *name)
{
    return root->findChild<T *>(QString::fromLatin1(name));
}

// Whether the named control exists and shows.
inline bool shownNamed(const QObject *root, const char *name)
{
    const auto *widget = named(root, name);
    return widget && widget->isVisible();
}

// The text of a named edit field or label; empty when there is neither.
inline QString textOfNamed(const QObject *root, const char *name)
{
    if (const auto *edit = named<QLineEdit>(root, name))
        return edit->text();
    if (const auto *label = named<QLabel>(root, name))
        return label->text();
    return {};
}

} // namespace framework::testing
