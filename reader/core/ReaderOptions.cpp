#include "ReaderOptions.h"

#include <TDTMessager.h>

#include <QCommandLineParser>
#include <QFileInfo>
#include <QRegularExpression>

namespace reader {

ReaderOptions parseReaderOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads barcodes and QR codes from a camera and hands them to the terminal."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption frames(QStringLiteral("frames"),
                                    QStringLiteral("Take the frames from a video file or a folder of images "
                                                   "instead of the camera."),
                                    QStringLiteral("path"));
    const QCommandLineOption name(QStringLiteral("messenger-name"),
                                  QStringLiteral("Listen for the terminal under this name (default: Scanner)."),
                                  QStringLiteral("name"), QString::fromUtf16(messenger::kReaderName));
    parser.addOption(frames);
    parser.addOption(name);

    // Read before any application object exists, which would name the program.
    const QString helpText = parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("lensreader"));
    ReaderOptions options;
    if (!parser.parse(arguments)) {
        options.exitCode = kExitUsage;
        options.error = parser.errorText() + QLatin1Char('\n') + helpText;
        return options;
    }
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        options.exitCode = kExitOk;
        options.output = helpText;
        return options;
    }
    if (parser.isSet(version)) {
        options.exitCode = kExitOk;
        options.output = QStringLiteral("lensreader %1\n").arg(QStringLiteral(STAMPWISE_VERSION));
        return options;
    }
    if (!parser.positionalArguments().isEmpty()) {
        options.exitCode = kExitUsage;
        options.error = QStringLiteral("Unexpected argument: %1\n").arg(parser.positionalArguments().first());
        return options;
    }
    options.frames = parser.value(frames);
    options.messengerName = parser.value(name);
    // The name becomes a socket file in the user's private folder: a plain file name only.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9._-]+$"));
    if (!plainName.match(options.messengerName).hasMatch() || options.messengerName.startsWith(QLatin1Char('.'))) {
        options.exitCode = kExitUsage;
        options.error = QStringLiteral("--messenger-name needs a name of letters, digits, '.', '-' and '_'\n");
        return options;
    }
    if (parser.isSet(frames) && !QFileInfo::exists(options.frames)) {
        options.exitCode = kExitFramesMissing;
        options.error = QStringLiteral("%1 does not exist\n").arg(options.frames);
    }
    return options;
}

} // namespace reader
