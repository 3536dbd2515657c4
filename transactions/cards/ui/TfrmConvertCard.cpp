/*
 * Builds the two card transfer dialogs. Both take the scanner's keystrokes in a line edit placed
 * off screen, and each edit restarts a single-shot timer. The timeout therefore fires once the
 * keys stop for kScanGapMs, and the whole scan is read and decoded at once. TfrmConvertCard
 * accepts only a code of the terminal's project, then runs its transfer and lookup actions in
 * turn. TfrmNewKolibriCard reveals a points field after a scan and sends its transfer only when
 * Continue is pressed with valid points. Service calls are synchronous, so each shows a busy text
 * and repaints first.
 */
#include "TfrmConvertCard.h"

#include <CardTransfer.h>

#include <dialogs/TPDialog.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace transactions::cards {
namespace {

using namespace transfertexts;

// A negative x puts the field left of the dialog, where it can hold focus and receive keys without
// being seen.
constexpr QRect kHiddenFieldPlace(-500, 0, 100, 24);
constexpr QSize kConvertSize(369, 264);
constexpr QSize kPartnerSize(286, 238);
constexpr int kFieldLeft = 16;
// Compared with TPDialog::Question's result; any other answer cancels a zero-points transfer.
constexpr int kDialogYes = 1;

QLabel *makeLabel(const char *name, const QString &text, QWidget *parent, int pointSize = 0)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text, so service replies shown in these labels are never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A point size of zero keeps the default font; a positive one also makes the label bold.
    if (pointSize > 0) {
        QFont font = label->font();
        font.setPointSize(pointSize);
        font.setBold(true);
        label->setFont(font);
    }
    return label;
}

QTimer *scanTimer(QObject *parent, int gapMs)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QStringLiteral("TimerScan"));
    // Single-shot, so each start restarts the countdown and a burst of keys yields one timeout.
    timer->setSingleShot(true);
    timer->setInterval(gapMs);
    return timer;
}

// Takes the field's text, trimmed, and empties the field.
std::string takeScan(QLineEdit *field)
{
    const std::string text = field->text().trimmed().toStdString();
    // Clearing leaves the field empty for the next scan; a partial or unreadable scan is discarded
    // with it.
    field->clear();
    return text;
}

} // namespace

TfrmConvertCard::TfrmConvertCard(terminal::BarcodeHelper codec, std::string projectCode, Actions actions,
                                 QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_codec(std::move(codec)),
      m_projectCode(std::move(projectCode)), m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("frmConvertCard"));
    setModal(true);
    setFixedSize(kConvertSize);

    m_lblCaption = makeLabel("lblCaption", QString::fromUtf16(kScanBarcode), this, 14);
    m_lblResult = makeLabel("lblResult", QString(), this, 11);
    m_btnCancel = new QPushButton(QString::fromUtf16(kCancel), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With no focus, the Cancel button never pulls keystrokes away from the hidden field.
    m_btnCancel->setFocusPolicy(Qt::NoFocus);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblCaption);
    layout->addWidget(m_lblResult, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnCancel);
    layout->addLayout(buttons);

    // Created after the layout: it keeps its place outside the visible area.
    m_edtInput = new QLineEdit(this);
    m_edtInput->setObjectName(QStringLiteral("edtInput"));
    m_edtInput->setGeometry(kHiddenFieldPlace);
    // Focus on the hidden field makes scanner input land there as soon as the dialog shows.
    m_edtInput->setFocus();

    m_TimerScan = scanTimer(this, kScanGapMs);
    // textEdited fires only on typed input, so the clear in takeScan does not start the timer
    // again.
    connect(m_edtInput, &QLineEdit::textEdited, m_TimerScan, qOverload<>(&QTimer::start));
    connect(m_TimerScan, &QTimer::timeout, this, &TfrmConvertCard::TimerScanTimer);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmConvertCard::TimerScanTimer()
{
    const std::string scan = takeScan(m_edtInput);
    // Only a code of exactly kCodeLength characters is decoded; anything else is dropped silently.
    if (scan.size() != terminal::BarcodeHelper::kCodeLength)
        return;
    const std::optional<terminal::DecryptResult> card = m_codec.decode(scan);
    // An unreadable code, or one of another project, is ignored without a message.
    if (!card || card->projectCode != m_projectCode)
        return;
    runTransfer(card->cardNumber);
}

void TfrmConvertCard::runTransfer(const std::string &newCard)
{
    m_lblResult->setText(QString::fromUtf16(kBusy));
    // The transfer call blocks the event loop, so the busy text is painted at once.
    repaint();
    const ServiceReply reply = m_actions.transfer ? m_actions.transfer(newCard) : ServiceReply{};
    // The lookup runs whatever the transfer's outcome.
    if (m_actions.lookup)
        m_actions.lookup(newCard);
    const std::string text = reply.body.value_or(std::string());
    m_lblResult->setText(reply.outcomeUnknown ? QString::fromUtf16(kOutcomeUnknown) : chipTransferResult(text));
    // Cancel becomes Ok only on success; either way the button still rejects the dialog.
    if (transferSucceeded(text))
        m_btnCancel->setText(QString::fromUtf16(kOk));
    // Focus returns to the field so another scan can follow.
    m_edtInput->setFocus();
}

TfrmNewKolibriCard::TfrmNewKolibriCard(terminal::BarcodeHelper codec, const QString &oldCard, Transfer transfer,
                                       QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_codec(std::move(codec)),
      m_transfer(std::move(transfer))
{
    setObjectName(QStringLiteral("frmNewKolibriCard"));
    setFixedSize(kPartnerSize);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(makeLabel("lblTitle", QString::fromUtf16(kPartnerTitle), this, 12));
    layout->addWidget(makeLabel("lblOldCard", oldCard, this));
    m_lblNewCard = makeLabel("lblNewCard", QString::fromUtf16(kScanNewCard), this);
    layout->addWidget(m_lblNewCard);
    m_lblPoints = makeLabel("lblPoints", QString::fromUtf16(kPoints), this);
    m_lblPoints->hide();
    layout->addWidget(m_lblPoints);
    m_lblResult = makeLabel("lblResult", QString(), this);
    layout->addWidget(m_lblResult, 1);
    m_btnContinue = new QPushButton(QString::fromUtf16(kContinue), this);
    m_btnContinue->setObjectName(QStringLiteral("btnContinue"));
    m_btnClose = new QPushButton(QString::fromUtf16(kClose), this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_btnContinue);
    buttons->addStretch(1);
    buttons->addWidget(m_btnClose);
    layout->addLayout(buttons);

    // The scan goes into the points field while it is still off screen.
    m_edtPoints = new QLineEdit(this);
    m_edtPoints->setObjectName(QStringLiteral("edtPoints"));
    m_edtPoints->setGeometry(kHiddenFieldPlace);
    m_edtPoints->setFocus();

    m_TimerScan = scanTimer(this, kScanGapMs);
    connect(m_edtPoints, &QLineEdit::textEdited, this, [this] {
        // Once a card is scanned, typing in the field enters the points and no longer starts a
        // decode.
        if (!m_cardScanned)
            m_TimerScan->start();
    });
    connect(m_TimerScan, &QTimer::timeout, this, &TfrmNewKolibriCard::TimerScanTimer);
    // No default button: Enter (a scanner's last key) never sends the transfer.
    for (QPushButton *button : {m_btnContinue, m_btnClose}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    connect(m_btnContinue, &QPushButton::clicked, this, &TfrmNewKolibriCard::btnContinueClick);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNewKolibriCard::TimerScanTimer()
{
    const std::string scan = takeScan(m_edtPoints);
    const std::optional<terminal::DecryptResult> card = m_codec.decode(scan);
    // A failed decode leaves the dialog waiting, with the field already cleared for the next try.
    if (!card)
        return;
    m_lblNewCard->setText(QString::fromStdString(card->cardNumber));
    m_cardScanned = true;
    // The points field comes into view beside its label.
    m_edtPoints->setText(QStringLiteral("0"));
    m_lblPoints->show();
    // The field sits right-aligned in the label's row: with a label right edge of 260 it spans x
    // 140 to 249, 24 pixels high.
    m_edtPoints->setGeometry(m_lblPoints->geometry().right() - 120, m_lblPoints->y(), 110, 24);
    m_edtPoints->setFocus();
    // Selected so the first typed digit replaces the "0".
    m_edtPoints->selectAll();
}

void TfrmNewKolibriCard::btnContinueClick()
{
    // Without a scanned card there is nothing to move the account to.
    if (!m_cardScanned)
        return;
    // partnerTransferPoints gives no value for text it rejects; the field is then reselected for
    // correction.
    const std::optional<long long> points = partnerTransferPoints(m_edtPoints->text());
    if (!points) {
        m_lblResult->setText(QString::fromUtf16(kInvalidPoints));
        m_edtPoints->setFocus();
        m_edtPoints->selectAll();
        return;
    }
    // Zero points need a Yes to the confirmation before anything is sent.
    if (*points == 0 && framework::TPDialog::Question(QString::fromUtf16(kConfirmZeroPoints), this) != kDialogYes)
        return;
    m_lblResult->setText(QString::fromUtf16(kBusy));
    repaint();
    const ServiceReply reply =
        m_transfer ? m_transfer(m_lblNewCard->text().toStdString(), std::to_string(*points)) : ServiceReply{};
    m_lblResult->setText(reply.outcomeUnknown ? QString::fromUtf16(kOutcomeUnknown)
                                              : partnerTransferResult(reply.body.value_or(std::string())));
}

} // namespace transactions::cards
