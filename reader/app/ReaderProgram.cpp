/*
 * Sets up and runs the reader. It loads the error report, claims the messenger name, then wires
 * the frame source, scanner and frame loop into a `CamReader`. The reader replies through the
 * messenger and takes the messenger's received strings. The window and the Qt event loop then run
 * until the window closes.
 */
#include "ReaderProgram.h"

#include "ReaderApplication.h"
#include "TfrmCamFMX.h"

#include <CamReader.h>
#include <CamScannerSettings.h>
#include <FrameLoop.h>
#include <FrameSourceFactory.h>
#include <ProgramFolder.h>
#include <ReaderErrorReport.h>
#include <ReaderOptions.h>
#include <TDTMessager.h>
#include <TScanManager.h>
#include <sounds/Sounds.h>

#include <cstdio>
#include <memory>

namespace reader {

int runReader(ReaderApplication &app, const ReaderOptions &options)
{
    const terminal::ProgramFolder folder = terminal::ProgramFolder::fromEnvironment();
    ReaderReportSetup report = loadReaderErrorReport(folder);
    // A problem loading the report is only printed, and the reader starts anyway.
    if (!report.note.isEmpty())
        std::fprintf(stderr, "lensreader: %s\n", qPrintable(report.note));
    app.setErrorReport(std::move(report.config));

    messenger::TDTMessager messager;
    if (!messager.listen(options.messengerName)) {
        std::fprintf(stderr, "lensreader: cannot listen as \"%s\": another reader runs, or there is no private "
                             "folder for the socket\n",
                     qPrintable(options.messengerName));
        // Returns before any camera or window is created, so a second reader leaves the first one
        // undisturbed.
        return kExitMessengerBusy;
    }

    // The beep after each read is the reader's own signal: always on.
    framework::sounds::setEnabled(true);
    const std::unique_ptr<devices::camera::FrameSource> source = devices::camera::frameSourceFor(options.frames);
    CamScannerSettings settings(folder.path(QString::fromLatin1(CamScannerSettings::kRelativePath)));
    // The frame loop's callback holds its own shared copy of the scanner, so the scanner lives as
    // long as that callback.
    const auto scanner = std::make_shared<const TScanManager>();
    FrameLoop loop([scanner](const QImage &frame) { return scanner->Scan(frame); });
    CamReader reader(*source, settings, loop, [&messager](const QString &text) { return messager.reply(text); });
    // Text arriving over the messenger goes to the reader; the sender and the integer argument are
    // ignored.
    QObject::connect(&messager, &messenger::TDTMessager::OnRecString, &reader,
                     [&reader](messenger::TDTMessager::Sender, int, const QString &text) { reader.receive(text); });

    TfrmCamFMX window(reader);
    // Queued, so `quit` runs from the event loop after the handlers of `closed` have returned.
    QObject::connect(&window, &TfrmCamFMX::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // A settings folder that can't be made is only shown in the window; reading goes on.
    if (const QString folderError = settings.makeFolder(); !folderError.isEmpty())
        window.showMessage(folderError);
    window.show();
    // `exec` blocks until quit. The locals above, the window included, live until it returns and
    // are destroyed in reverse order, so the window goes before the reader it was given.
    return ReaderApplication::exec();
}

} // namespace reader
