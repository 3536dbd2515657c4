/*
 * Runs a modal, frameless scan dialog that takes the reader's keys in a line edit placed outside
 * its visible area. The first edit starts a single-shot timer; when it fires, scannedCardCode
 * checks the field's text, the field is cleared, and a valid code accepts the dialog. A test
 * button, shown only while developmentTestCard has a code, accepts with that code instead.
 * scanCard is the entry point: it first serves queued answers from the static s_nextScans,
 * otherwise it runs the dialog veiled over the given widget and returns the code or nothing.
 */
#include "TfrmScanner.h"

#include "ScanCardRules.h"

#include <dialogs/ShowVeiled.h>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace devices::input {

// Shared by every scanCard call: setNextScan fills it from the back and scanCard drains it from
// the front.
std::deque<std::optional<QString>> TfrmScanner::s_nextScans;

namespace {

// Off the dialog's visible area: it takes the reader's keys, the staff never see it.
constexpr QRect kHiddenFieldPlace(-500, 0, 100, 24);

} // namespace

TfrmScanner::TfrmScanner(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmScanner"));
    setModal(true);

    m_lblCaption = new QLabel(QString::fromLatin1(kDefaultCaption), this);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    m_lblCaption->setTextFormat(Qt::PlainText);
    QFont captionFont = m_lblCaption->font();
    captionFont.setPointSize(14);
    captionFont.setBold(true);
    m_lblCaption->setFont(captionFont);

    m_btnCancel = new QPushButton(QStringLiteral("Annuleren"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // The buttons take no focus, so the keys typed stay in the scan field.
    m_btnCancel->setFocusPolicy(Qt::NoFocus);
    m_btnTest = new QPushButton(QStringLiteral("Test"), this);
    m_btnTest->setObjectName(QStringLiteral("btnTest"));
    m_btnTest->setFocusPolicy(Qt::NoFocus);
    m_btnTest->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnTest);
    buttons->addStretch(1);
    buttons->addWidget(m_btnCancel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(m_lblCaption);
    layout->addLayout(buttons);

    // Created after the layout: it keeps its place outside the dialog's visible area.
    m_edtScan = new QLineEdit(this);
    m_edtScan->setObjectName(QStringLiteral("edtScan"));
    m_edtScan->setGeometry(kHiddenFieldPlace);

    m_TimerScan = new QTimer(this);
    m_TimerScan->setObjectName(QStringLiteral("TimerScan"));
    m_TimerScan->setSingleShot(true);
    m_TimerScan->setInterval(kScanTimerInterval);

    // The timer is started only when idle, so a read ends one interval after its first key, not
    // after its last.
    connect(m_edtScan, &QLineEdit::textEdited, this, [this] {
        if (!m_TimerScan->isActive())
            m_TimerScan->start();
    });
    connect(m_TimerScan, &QTimer::timeout, this, &TfrmScanner::TimerScanTimer);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The test card is read again at click time, so it follows the environment at that moment; a
    // code that no longer passes gives nothing.
    connect(m_btnTest, &QPushButton::clicked, this, [this] {
        if (const auto card = developmentTestCard(m_secondTestCode))
            finish(*card);
    });
    // Sets the button's visibility for the first test card; scanCard calls this again with the
    // caller's choice.
    setSecondTestCode(false);
    resize(420, 110);
    m_edtScan->setFocus();
}

void TfrmScanner::setCaption(const QString &caption)
{
    m_lblCaption->setText(caption);
}

void TfrmScanner::setSecondTestCode(bool second)
{
    m_secondTestCode = second;
    m_btnTest->setVisible(developmentTestCard(second).has_value());
}

void TfrmScanner::TimerScanTimer()
{
    m_TimerScan->stop();
    const std::optional<QString> code = scannedCardCode(m_edtScan->text());
    // The field is cleared either way, so a rejected read does not run into the next one.
    m_edtScan->clear();
    if (code)
        finish(*code);
}

void TfrmScanner::finish(const QString &code)
{
    m_scannedCode = code;
    accept();
}

void TfrmScanner::setNextScan(std::optional<QString> code)
{
    s_nextScans.push_back(std::move(code));
}

void TfrmScanner::clearNextScans()
{
    s_nextScans.clear();
}

std::optional<QString> TfrmScanner::scanCard(QWidget *veilOver, const QString &caption, bool secondTestCode)
{
    // A queued answer returns without any dialog; a nullopt entry counts as a cancel.
    if (!s_nextScans.empty()) {
        const bool scanned = s_nextScans.front().has_value();
        const QString code = s_nextScans.front().value_or(QString());
        s_nextScans.pop_front();
        return scanned ? std::optional<QString>(code) : std::nullopt;
    }
    // Parented to veilOver's top-level window, or unparented when there is none.
    TfrmScanner dialog(veilOver ? veilOver->window() : nullptr);
    dialog.setCaption(caption);
    dialog.setSecondTestCode(secondTestCode);
    // Any result other than Accepted, such as Cancel, gives nothing.
    if (framework::ShowVeiled(&dialog, veilOver) != QDialog::Accepted)
        return std::nullopt;
    return dialog.scannedCode();
}

} // namespace devices::input
