/*
 * Builds the about window from a finished AboutView: a fading logo, program and system group
 * boxes, the rights line and three contact labels, with Ok as the only footer button. The e-mail
 * and web labels get this window as their event filter, which turns a mouse release into a URL
 * passed to m_openLink. Showing the window starts a single-shot timer that fades the logo in.
 * Escape is routed to the Ok button, and closeEvent refuses close requests.
 */
#include "TfrmAbout.h"

#include <fade/TPFade.h>

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace about {
namespace {

constexpr int kLogoDelayMs = 500;

} // namespace

TfrmAbout::TfrmAbout(const AboutView &view, const QPixmap &logo, QWidget *parent)
    : framework::TfrmBasicFooter(parent), m_view(view)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setCaption(view.lblProgram);
    // Default opener; setLinkOpener replaces it, and its result is never checked.
    m_openLink = [](const QUrl &url) { return QDesktopServices::openUrl(url); };

    auto *layout = new QVBoxLayout(clientArea());
    m_imgLogo = new framework::TPFade(clientArea());
    m_imgLogo->setObjectName(QStringLiteral("imgLogo"));
    m_imgLogo->setStartColor(Qt::white);
    m_imgLogo->setPicture(logo);
    layout->addWidget(m_imgLogo, 0, Qt::AlignHCenter);

    auto *program = new QGroupBox(QStringLiteral("Program"), clientArea());
    auto *programForm = new QFormLayout(program);
    // Each addLine label is named after its control, so tests find it with findChild.
    programForm->addRow(addLine(program, "lblProgram", view.lblProgram));
    programForm->addRow(addLine(program, "lblRelease", view.lblRelease), addLine(program, "lblBuildinfo", view.lblBuildinfo));
    programForm->addRow(addLine(program, "lblReleased", QStringLiteral("Released")),
                        addLine(program, "lblCompileDate", view.lblCompileDate));
    layout->addWidget(program);

    auto *system = new QGroupBox(QStringLiteral("System"), clientArea());
    auto *systemForm = new QFormLayout(system);
    systemForm->addRow(addLine(system, "lblWindows", view.lblWindows));
    systemForm->addRow(addLine(system, "lbl_Total", view.lbl_Total), addLine(system, "lblTotal", view.lblTotal));
    systemForm->addRow(addLine(system, "lbl_FreeSpace", view.lbl_FreeSpace),
                       addLine(system, "lblFreeSpace", view.lblFreeSpace));
    layout->addWidget(system);

    layout->addWidget(addLine(clientArea(), "lblYears", view.lblYears));
    m_lblEmailAddress = addLine(clientArea(), "lblEmailAddress", view.contact.email);
    layout->addWidget(m_lblEmailAddress);
    layout->addWidget(addLine(clientArea(), "lblPhone", view.contact.phone));
    m_lblUrl = addLine(clientArea(), "lblUrl", view.contact.url);
    layout->addWidget(m_lblUrl);
    // Only these two labels look like links and are watched by eventFilter; the phone line stays
    // plain.
    for (QLabel *link : {m_lblEmailAddress, m_lblUrl}) {
        link->setCursor(Qt::PointingHandCursor);
        QFont font = link->font();
        font.setUnderline(true);
        link->setFont(font);
        link->installEventFilter(this);
    }

    footer()->setShowBtnOk(true);
    footer()->setShowBtnCancel(false);
    footer()->setDefaultButton(framework::FooterButton::Ok);

    m_tmrLogo = new QTimer(this);
    m_tmrLogo->setObjectName(QStringLiteral("tmrLogo"));
    m_tmrLogo->setSingleShot(true);
    m_tmrLogo->setInterval(kLogoDelayMs);
    // Fires once per start and runs fadeIn on the logo widget.
    connect(m_tmrLogo, &QTimer::timeout, m_imgLogo, &framework::TPFade::fadeIn);
}

QLabel *TfrmAbout::addLine(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text keeps the table and probe strings from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // A release, not a press, triggers the link.
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_lblEmailAddress || watched == m_lblUrl)) {
        const QString address = static_cast<QLabel *>(watched)->text();
        if (!address.isEmpty()) {
            const QUrl url(watched == m_lblEmailAddress ? QStringLiteral("mailto:") + address
                                                        : QStringLiteral("http://") + address);
            m_openLink(url);
        }
        // The release is consumed even when the label is empty and nothing opens.
        return true;
    }
    return framework::TfrmBasicFooter::eventFilter(watched, event);
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    framework::TfrmBasicFooter::showEvent(event);
    // Restarting on each show delays the fade by kLogoDelayMs, 500 ms, after every appearance.
    m_tmrLogo->start();
}

void TfrmAbout::closeEvent(QCloseEvent *event)
{
    // Alt+F4 and the window manager's close are ignored; Ok, Enter and Escape close it.
    event->ignore();
}

void TfrmAbout::escapePressed()
{
    // Escape therefore ends the box with the Ok result, as Enter does.
    footer()->press(framework::FooterButton::Ok);
}

} // namespace about
