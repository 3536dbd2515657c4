/*
 * Builds camera mode's two parts for a window. createControl makes the reader's control as a child
 * of owner, taking its launcher from the options or a process launcher, and routes the control's
 * two failure signals to showNotStarted with status text in the chosen language. createKillButton
 * places a button on the given bar. createCameraMode wires that button's click to the control's
 * killReaders. Nothing here starts the reader.
 */
#include "CameraModeWindow.h"

#include <CameraReaderControl.h>
#include <ReaderLauncher.h>
#include <Trace.h>

#include <frame/TPWindowBar.h>

#include <QToolButton>

namespace messenger {
namespace {

constexpr int kKillButtonLeft = 4;

CameraReaderControl *createControl(QObject *owner, const CameraModeOptions &options)
{
    // The launcher factory is called once for each control built, and the control takes ownership
    // of what it returns.
    auto launcher = options.launcher ? options.launcher() : std::make_unique<ProcessReaderLauncher>();
    const QString name = options.readerName.isEmpty() ? QString::fromUtf16(kReaderName) : options.readerName;
    auto *control = new CameraReaderControl(std::move(launcher), owner, name);
    // Both lambdas copy the language and the callback, so they do not depend on options outliving
    // this call. With the control as context, the connections end when the control is destroyed.
    QObject::connect(control, &CameraReaderControl::readerNotStarted, control,
                     [language = options.language, show = options.showNotStarted] {
                         protocol::Trace("Camera reader not started");
                         // An empty showNotStarted turns the report off, but the trace above still
                         // runs.
                         if (show)
                             show(CameraReaderControl::notStartedStatus(language));
                     });
    // A reader that keeps ending is only shown, not traced.
    QObject::connect(control, &CameraReaderControl::readerKeepsEnding, control,
                     [language = options.language, show = options.showNotStarted] {
                         if (show)
                             show(CameraReaderControl::keepsEndingStatus(language));
                     });
    return control;
}

QToolButton *createKillButton(framework::TPWindowBar *bar)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("btnKillCam"));
    button->setText(QStringLiteral("Kill camera..."));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->adjustSize();
    // At the left edge of the bar, right of the bar's glyph while that shows.
    const auto *glyph = bar->findChild<QWidget *>(QStringLiteral("imgGlyph"));
    // With a visible glyph whose geometry ends at x = 27, the button starts at 31. With no glyph
    // or a hidden one, it starts at 4. The glyph is looked up once, so a glyph shown or hidden
    // later does not move the button.
    const int left = glyph && glyph->isVisible() ? glyph->geometry().right() + kKillButtonLeft : kKillButtonLeft;
    // Centring uses the size set by adjustSize above, so that call must come first. A bar 30 high
    // and a button 22 high give y = 4.
    button->move(left, (bar->height() - button->height()) / 2);
    button->show();
    button->raise();
    return button;
}

} // namespace

CameraModeParts createCameraMode(framework::TPWindowBar *bar, QObject *owner, const CameraModeOptions &options)
{
    CameraModeParts parts;
    parts.control = createControl(owner, options);
    parts.killButton = createKillButton(bar);
    // The control is the receiver context, so the connection ends when either object is destroyed.
    QObject::connect(parts.killButton, &QToolButton::clicked, parts.control, &CameraReaderControl::killReaders);
    return parts;
}

} // namespace messenger
