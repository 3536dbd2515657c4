/*
 * Builds the voucher dialog, which is reused from one voucher to the next. The view is reparented
 * into Panel, and each showVoucher resets the result panel, stops any pending close and loads a
 * new page into the view. A redemption calls the Redeem callback once, swaps Panel for pnlResult
 * and starts the single-shot close timer, whose timeout accepts the dialog. Cancel stops that
 * timer and rejects.
 */
#include "TfrmVoucher.h"

#include <VoucherTexts.h>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace transactions::cards {
namespace {

constexpr QSize kDialogSize(473, 391);

} // namespace

TfrmVoucher::TfrmVoucher(VoucherView *view, Redeem redeem, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_redeem(std::move(redeem)), m_view(view)
{
    setObjectName(QStringLiteral("frmVoucher"));
    setWindowTitle(QStringLiteral("Voucher"));
    setModal(true);
    setFixedSize(kDialogSize);

    m_Panel = new QWidget(this);
    m_Panel->setObjectName(QStringLiteral("Panel"));
    auto *panelLayout = new QVBoxLayout(m_Panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_view->setParent(m_Panel);
    m_view->setFixedSize(kBrowserSize);
    // Panel and pnlResult take equal stretch in the layout, and only one of them is visible at a
    // time.
    panelLayout->addWidget(m_view, 0, Qt::AlignHCenter);

    m_pnlResult = new QWidget(this);
    m_pnlResult->setObjectName(QStringLiteral("pnlResult"));
    m_lblResult = new QLabel(m_pnlResult);
    m_lblResult->setObjectName(QStringLiteral("lblResult"));
    m_lblResult->setTextFormat(Qt::PlainText);
    m_lblResult->setWordWrap(true);
    m_lblResult->setAlignment(Qt::AlignCenter);
    QFont resultFont = m_lblResult->font();
    resultFont.setPointSize(14);
    resultFont.setBold(true);
    m_lblResult->setFont(resultFont);
    auto *resultLayout = new QVBoxLayout(m_pnlResult);
    resultLayout->addWidget(m_lblResult);
    m_pnlResult->hide();

    m_btnRedeem = new QPushButton(this);
    m_btnRedeem->setObjectName(QStringLiteral("btnRedeem"));
    m_btnCancelData = new QPushButton(this);
    m_btnCancelData->setObjectName(QStringLiteral("btnCancelData"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnRedeem);
    buttons->addWidget(m_btnCancelData);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_Panel, 1);
    layout->addWidget(m_pnlResult, 1);
    layout->addLayout(buttons);

    m_TimerClose = new QTimer(this);
    m_TimerClose->setObjectName(QStringLiteral("TimerClose"));
    m_TimerClose->setSingleShot(true);
    m_TimerClose->setInterval(kCloseAfterMs);

    connect(m_btnRedeem, &QPushButton::clicked, this, &TfrmVoucher::btnRedeemClick);
    connect(m_btnCancelData, &QPushButton::clicked, this, &TfrmVoucher::btnCancelDataClick);
    connect(m_TimerClose, &QTimer::timeout, this, &TfrmVoucher::TimerCloseTimer);
    // Language 0 gives the buttons captions before the first showVoucher applies the host's
    // language.
    applyLanguage(0);
}

void TfrmVoucher::applyLanguage(int language)
{
    m_btnRedeem->setText(vouchertexts::redeemCaption(language));
    m_btnCancelData->setText(vouchertexts::cancelCaption(language));
}

void TfrmVoucher::showVoucher(long long number, const QString &document)
{
    m_voucherNumber = number;
    // Stopped so a close still pending from the previous voucher cannot shut this one.
    m_TimerClose->stop();
    m_pnlResult->hide();
    m_lblResult->clear();
    m_Panel->show();
    m_btnRedeem->setEnabled(true);
    m_view->showPage(document);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void TfrmVoucher::btnRedeemClick()
{
    // A number of zero or less, as left by an unparsable scan, has nothing to redeem.
    if (m_voucherNumber <= 0 || !m_btnRedeem->isEnabled())
        return;
    // One redemption per showing: a second press while the result shows books nothing more.
    m_btnRedeem->setEnabled(false);
    // With no callback or no text the label stays empty, as showVoucher cleared it.
    if (const std::optional<QString> text = m_redeem ? m_redeem(m_voucherNumber) : std::nullopt)
        m_lblResult->setText(*text);
    m_Panel->hide();
    m_pnlResult->show();
    m_TimerClose->start();
}

void TfrmVoucher::btnCancelDataClick()
{
    // Stopping the timer keeps a pending timeout from calling accept after the dialog was
    // rejected.
    m_TimerClose->stop();
    reject();
}

void TfrmVoucher::TimerCloseTimer()
{
    m_pnlResult->hide();
    // accept emits finished, as reject does.
    accept();
}

} // namespace transactions::cards
