/*
 * Reads lensreader's command line through the shared CommandLine and adds two options, frames and
 * messenger-name. CapturedText gives the parser memory streams in place of standard output and
 * error, so the printed texts travel in ReaderOptions. The caller prints them before the
 * application exists. After a successful parse, the messenger name must be a plain file name. A
 * frames path is checked only when one is given.
 */
#include "ReaderOptions.h"

#include <TDTMessager.h>
#include <program/CommandLine.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>
#include <cstdlib>

namespace reader {
namespace {

// Standard output or error of the shared command line, kept as text.
class CapturedText {
public:
    // open_memstream grows its own buffer. A null stream means no memory, which file() and text()
    // handle.
    CapturedText() : m_file(open_memstream(&m_buffer, &m_size)) {}
    ~CapturedText()
    {
        // The stream is closed before the buffer is freed, since the stream may still write to the
        // buffer until fclose.
        if (m_file)
            std::fclose(m_file);
        std::free(m_buffer);
    }
    CapturedText(const CapturedText &) = delete;
    CapturedText &operator=(const CapturedText &) = delete;

    std::FILE *file() const { return m_file; }
    QString text()
    {
        if (!m_file)
            return {};
        // m_buffer and m_size are brought up to date only by a flush or close.
        std::fflush(m_file);
        return QString::fromLocal8Bit(m_buffer, static_cast<qsizetype>(m_size));
    }

private:
    char *m_buffer = nullptr;
    std::size_t m_size = 0;
    std::FILE *m_file;
};

} // namespace

ReaderOptions parseReaderOptions(const QStringList &arguments)
{
    framework::program::CommandLine commandLine(
        {QStringLiteral("lensreader"),
         QStringLiteral("Reads barcodes and QR codes from a camera and hands them to the terminal."),
         {kExitOk, kExitUsage, kExitFramesMissing, kExitMessengerBusy},
         true});
    const QCommandLineOption frames(QStringLiteral("frames"),
                                    QStringLiteral("Take the frames from a video file or a folder of images "
                                                   "instead of the camera."),
                                    QStringLiteral("path"));
    // The default is the messenger's reader name, so the option is optional.
    const QCommandLineOption name(QStringLiteral("messenger-name"),
                                  QStringLiteral("Listen for the terminal under this name (default: Scanner)."),
                                  QStringLiteral("name"), QString::fromUtf16(messenger::kReaderName));
    commandLine.addOption(frames);
    commandLine.addOption(name);

    ReaderOptions options;
    CapturedText output;
    CapturedText error;
    // Without memory for the texts they go straight to the terminal.
    commandLine.setOutput(output.file() ? output.file() : stdout, error.file() ? error.file() : stderr);
    // A set code means the parser already finished: help, version or a usage error, with its texts
    // in the streams.
    options.exitCode = commandLine.read(arguments);
    options.output = output.text();
    options.error = error.text();
    if (options.exitCode)
        return options;

    options.frames = commandLine.value(frames);
    options.messengerName = commandLine.value(name);
    // The name becomes a socket file in the user's private folder: a plain file name only.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9._-]+$"));
    // A name such as "Scanner" or "my-reader_2" passes. "a/b", an empty name, "." or ".hidden"
    // fail and end with the usage code.
    if (!plainName.match(options.messengerName).hasMatch() || options.messengerName.startsWith(QLatin1Char('.'))) {
        options.exitCode = kExitUsage;
        options.error = QStringLiteral("--messenger-name needs a name of letters, digits, '.', '-' and '_'\n");
        return options;
    }
    // Checked after the name, so a bad name is reported first and a missing path is not.
    if (!options.frames.isEmpty() && !QFileInfo::exists(options.frames)) {
        options.exitCode = kExitFramesMissing;
        options.error = QStringLiteral("%1 does not exist\n").arg(options.frames);
    }
    return options;
}

} // namespace reader
