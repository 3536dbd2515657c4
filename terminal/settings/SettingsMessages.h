#pragma once

#include <QString>

namespace terminal {

// "Invalid project.\r\n" + title + " will be terminated."
QString invalidProjectMessage(const QString &title);

// The error-1025 message in `language`, followed by the failure text of the settings call
// (empty when the service answered without a valid version). Languages without a text of their
// own get the English one.
QString settingsFailureMessage(int language, const QString &title, const QString &failureText);

} // namespace terminal
