#pragma once

#include <program/ExitCodes.h>

#include <QString>
#include <QStringList>

#include <optional>

namespace reader {

// Exit codes of lensreader, from the programs' common table.
inline constexpr int kExitOk = program::kExitOk;
inline constexpr int kExitUsage = program::kExitUsage;                 // an unknown option or a missing value
inline constexpr int kExitFramesMissing = program::kExitConfiguration; // --frames names nothing that exists
inline constexpr int kExitMessengerBusy = program::kExitUnavailable;   // another reader listens under the name,
                                                                       // or no private folder

struct ReaderOptions {
    QString frames;        // video file or folder of images in place of the camera; empty: the camera
    QString messengerName; // the name the reader listens under
    // Set when the program ends at once: with this code, after printing `output` (standard
    // output) and `error` (standard error).
    std::optional<int> exitCode;
    QString output;
    QString error;
};

// lensreader [--frames PATH] [--messenger-name NAME] | --help | --version
// `arguments` includes the program name first, as QCoreApplication::arguments() gives it.
ReaderOptions parseReaderOptions(const QStringList &arguments);

} // namespace reader
