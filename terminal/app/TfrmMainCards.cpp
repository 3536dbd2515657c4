// The main window's card lookup: the card panels and their places, card data and the hand
// lookup to the lookup flow, and the window's side of a lookup (loading panel, status line, the
// lookup's decision).
#include "TfrmMain.h"

#include <JournalNotices.h>
#include <VoucherHandling.h>

#include <CardInput.h>
#include <CustomerSearch.h>
#include <CustomerPanel.h>
#include <FormatAmount.h>
#include <GiftCardPanel.h>
#include <SpecialPanel.h>
#include <TfrmTransact.h>
#include <VehiclePanel.h>

#include <fade/TPFade.h>
#include <frame/TPWindowBar.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace terminal {
namespace {

constexpr int kBarHeight = framework::TPWindowBar::kFixedHeight;
constexpr int kMargin = 20;

// Places of the panels, in pixels from the top of the window.
constexpr int kGiftCardTop = 33;
constexpr int kGiftCardTopLowScreen = 50;
constexpr int kSpecialTop = 50;
constexpr int kCustomerTop = 33;
// Horizontal and vertical gaps between panels, and between the panels and the status row.
constexpr int kVehicleGap = 10;
constexpr int kPanelGap = 10;
constexpr int kStatusGap = 8;

// The card header row above the transaction form, and the reprint button's place on the form
// (below the result panel, where the keypad was).
constexpr int kCardHeaderRoom = 28;
constexpr int kReprintTop = 250;
constexpr QSize kReprintSize(160, 40);

constexpr int kCustomerMinWidth = 480;
constexpr int kCustomerMaxWidth = 600;
constexpr int kGiftCardMinWidth = 420;
constexpr int kVehicleMinWidth = 260;

int clientY(int windowY)
{
    return windowY - kBarHeight;
}

} // namespace

// ------------------------------------------------------------------ creation

void TfrmMain::buildCardPanels()
{
    // Created once the language is set: the panels fill their lists in it.
    m_pnlCustomer = new CustomerPanel(m_client);
    m_pnlVehicle = new VehiclePanel(m_client);
    m_pnlGiftCard = new GiftCardPanel(m_client);
    m_pnlSpecial = new SpecialPanel(m_client);
    for (QWidget *panel : std::initializer_list<QWidget *>{m_pnlCustomer, m_pnlVehicle, m_pnlGiftCard, m_pnlSpecial})
        panel->hide();
    buildCasinoPanel();
    // The loading panel and the time-out count stay above the panels.
    m_pnlLoading->raise();
    m_lblTimeout->raise();
}

void TfrmMain::buildCardLookup(const StartupOutcome &outcome)
{
    if (!m_pnlCustomer)
        buildCardPanels();
    if (outcome.deployment && !m_flow) {
        m_search = makeCustomerSearch(outcome);
        m_flow = std::make_unique<CardLookupFlow>(
            *this,
            CardLookupService::fromDeployment(*outcome.deployment, outcome.client, m_settings.serviceTimeouts.lookupMs),
            BarcodeHelper::fromDeployment(*outcome.deployment), *m_search,
            CardPanels{m_pnlCustomer, m_pnlGiftCard, m_pnlSpecial, m_pnlVehicle});
        buildCustomerRecords(outcome);
        buildPartners(outcome);
        buildTransactionForm(outcome);
        buildVouchersAndGiftCards(outcome);
    }
    // The panels' captions in the station's caption state, then the project's shape (which sets a
    // few captions of its own).
    applyTranslations();
    const ProjectLayout layout = ApplyProjectLayout(m_settings);
    m_amountFormat.currencyText =
        terminal::currencyText(m_settings.LanguageId, m_settings.CurrencySign, m_settings.ProjectCode);
    if (m_flow) {
        m_flow->applyProjectLayout();
        m_flow->setAmountFormat(m_amountFormat);
    } else {
        m_pnlCustomer->applyLayout(layout);
    }
    applyFooterLayout(layout);
    arrangeClient();
}

void TfrmMain::applyFooterLayout(const ProjectLayout &layout)
{
    m_lblAvailablePoints->setText(layout.availablePointsText);
    m_lblAvailablePoints->setToolTip(layout.availablePointsHint.value_or(QString()));
    m_lblAvailablePoints->setVisible(layout.availablePointsShown);
    // The switch is not offered where the reader already types barcodes without the local hook.
    const bool switchHidden = m_settings.BARCODETYPE == 2 && !m_settings.useKeyboardHook;
    m_btnSwitchCardType->setVisible(layout.switchCardTypeShown && !switchHidden);
    m_imgProjectBrand->setVisible(layout.brandImageShown);
}

// ------------------------------------------------------------------ places

QSize TfrmMain::transactionFormSize() const
{
    // The form with the card header row above it. Without a deployment there is no card lookup,
    // so no panel is placed around a form.
    return m_transact ? m_transact->size() + QSize(0, kCardHeaderRoom) : QSize();
}

void TfrmMain::placeCardPanels()
{
    if (!m_pnlCustomer)
        return;
    // The lookup has just shown and hidden rows and buttons; their layouts settle first, so that
    // the panels' size hints are those of this card.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int w = m_client->width();
    const int bottom = m_lblStatus->y() - kStatusGap;
    const QSize form = transactionFormSize();

    // Customer panel at the left (the transaction form beside it), from the top down to the
    // status row at most.
    const int customerTop = clientY(kCustomerTop);
    const int customerWidth = std::clamp(w * 11 / 20, kCustomerMinWidth, kCustomerMaxWidth);
    const int customerHeight = std::min(m_pnlCustomer->sizeHint().height(), bottom - customerTop);
    m_pnlCustomer->setGeometry(kMargin, customerTop, customerWidth, std::max(0, customerHeight));

    // Vehicle panel 10 pixels to its right, bottoms aligned.
    const QSize vehicle = m_pnlVehicle->sizeHint().expandedTo(QSize(kVehicleMinWidth, 0));
    m_pnlVehicle->setGeometry(m_pnlCustomer->geometry().right() + 1 + kVehicleGap,
                              m_pnlCustomer->geometry().bottom() + 1 - vehicle.height(), vehicle.width(),
                              vehicle.height());

    // Gift-card panel near the top with the form below it. On a screen too low for that (the form
    // would reach into the status row), a little lower with the form beside it, the two centred.
    const QSize gift = m_pnlGiftCard->sizeHint().expandedTo(QSize(kGiftCardMinWidth, 0));
    const bool giftFormBeside = clientY(kGiftCardTop) + gift.height() + kPanelGap + form.height() > bottom;
    if (giftFormBeside) {
        const int together = gift.width() + kPanelGap + form.width();
        m_pnlGiftCard->setGeometry(std::max(kMargin, (w - together) / 2), clientY(kGiftCardTopLowScreen), gift.width(),
                                   gift.height());
    } else {
        m_pnlGiftCard->setGeometry((w - gift.width()) / 2, clientY(kGiftCardTop), gift.width(), gift.height());
    }

    // Special panel centred, 50 pixels from the top, the form centred below it; beside it, the two
    // centred, where the screen is too low for that.
    const QSize special = m_pnlSpecial->sizeHint();
    const bool specialFormBeside = clientY(kSpecialTop) + special.height() + kPanelGap + form.height() > bottom;
    const int specialLeft = specialFormBeside ? std::max(kMargin, (w - special.width() - kPanelGap - form.width()) / 2)
                                              : (w - special.width()) / 2;
    m_pnlSpecial->setGeometry(specialLeft, clientY(kSpecialTop), special.width(), special.height());

    placeTransactionForm(giftFormBeside, specialFormBeside);
}

void TfrmMain::placeTransactionForm(bool besideGiftCard, bool besideSpecial)
{
    if (!m_transact)
        return;
    // The block of card header row and form: beside or below the panel it belongs to.
    const QSize block = transactionFormSize();
    const auto below = [this, &block](const QRect &panel) {
        return QPoint((m_client->width() - block.width()) / 2, panel.bottom() + 1 + kPanelGap);
    };
    const auto beside = [](const QRect &panel) { return QPoint(panel.right() + 1 + kPanelGap, panel.top()); };
    QPoint at;
    if (!m_pnlGiftCard->isHidden())
        at = besideGiftCard ? beside(m_pnlGiftCard->geometry()) : below(m_pnlGiftCard->geometry());
    else if (!m_pnlSpecial->isHidden())
        at = besideSpecial ? beside(m_pnlSpecial->geometry()) : below(m_pnlSpecial->geometry());
    else
        at = beside(m_pnlCustomer->geometry());
    m_lblCardHeader->setGeometry(at.x() + kPanelGap, at.y(), block.width() - 2 * kPanelGap, kCardHeaderRoom - 2);
    m_transact->move(at.x(), at.y() + kCardHeaderRoom);
    // The reprint button shows after a booking, in the room the keypad leaves below the result.
    m_btnPrintReceipt->setGeometry(at.x() + block.width() - kPanelGap - kReprintSize.width(),
                                   m_transact->y() + kReprintTop, kReprintSize.width(), kReprintSize.height());
}

// ------------------------------------------------------------------ card data

void TfrmMain::handleCardData(const QString &cardData)
{
    // A voucher code goes to the voucher screen first; then the casino panel hides. With the
    // camera reader, nothing is looked up while its two-second lookup pause runs; otherwise the
    // reader hides and the pause starts here.
    if (m_vouchers->isVoucher(cardData)) {
        m_vouchers->handleVoucher(cardData);
        return;
    }
    hideCasinoPanel();
    if (!m_flow)
        return;
    m_flow->CardDataReceived(cardData);
}

void TfrmMain::handLookup(const QString &cardNumber, const QString &projectCode)
{
    stopKeyboardHook();
    if (!m_flow)
        return;
    m_flow->setDiagnosticMode(true);
    Reset();
    const QString project = projectCode.trimmed();
    if (!project.isEmpty() && project.toStdString() != m_settings.ProjectCode)
        m_settings.ProjectCode = project.toStdString();
    const std::optional<CardLookupRequest> request =
        handLookupRequest(QString::fromStdString(m_settings.ProjectCode), cardNumber);
    if (request)
        m_flow->LookupCard(request->projectCode, request->cardNumber, request->cardCode);
}

// ------------------------------------------------------------------ the lookup's host

void TfrmMain::resetScreen()
{
    Reset();
}

void TfrmMain::beginServiceCall(const QString &loadingText)
{
    if (m_slide.isDownBy(kSlideUpNearTop))
        startSlideUp();
    showLoading(loadingText);
    m_imgLogo->hide();
    m_logoShown = false;
    repaint();
}

void TfrmMain::endServiceCall()
{
    hideLoading();
    // The logo shows again behind whatever the lookup opens.
    if (!m_imgLogo->picture().isNull()) {
        m_imgLogo->lower();
        m_imgLogo->show();
        m_logoShown = true;
    }
}

void TfrmMain::showStatus(const std::optional<QString> &text, std::optional<terminal::StatusColour> colour,
                          bool toTransactionForm)
{
    const QString shown = text.value_or(m_lblStatus->text());
    StatusColour statusColour = m_statusColour;
    if (colour)
        statusColour = *colour == terminal::StatusColour::Red ? StatusColour::Red : StatusColour::Navy;
    setStatus(shown, statusColour);
    if (toTransactionForm && text)
        setTransactionFormStatus(*text);
}

void TfrmMain::applyDecision(const LookupDecision &decision)
{
    if (decision.disableSettingsButton)
        if (auto *settingsButton = findChild<QAbstractButton *>(QStringLiteral("btnSettings")))
            settingsButton->setEnabled(false);

    const bool isCard = decision.outcome == LookupOutcome::LoyaltyCard || decision.outcome == LookupOutcome::GiftCard
        || decision.outcome == LookupOutcome::SpecialCard;
    m_screen.customerPanelShown = m_pnlCustomer && !m_pnlCustomer->isHidden();
    m_screen.giftCardPanelShown = m_pnlGiftCard && !m_pnlGiftCard->isHidden();
    m_screen.cardHasCustomer = isCard && m_flow && !m_flow->card().HasNoCustomer;
    m_screen.saveEnabled = decision.buttons.save;
    m_screen.newCustomerBeingTyped =
        m_settings.barcodeMode() && decision.buttons.save && decision.customerPanelEditable;
    customersAfterLookup(decision);
    placeCardPanels();

    openTransactionForm(decision);
    partnersAfterLookup(decision);
    if (decision.setRewardHeader && m_flow)
        setTransactionHeader(m_flow->rewardHeader());
    const bool formAllowed = !decision.applyProjectRules || ApplyProjectRules();
    // The form opens for the card once the project rules have had their say.
    if (formAllowed && m_transact && m_transact->isVisible())
        m_transact->FormShow();
    if (decision.photoPanel)
        showPhoto(decision.photoFile);

    m_btnReset->setVisible(decision.buttons.reset);
    if (decision.buttons.keyboard) {
        m_btnKeyboard->setEnabled(true);
        // The station's choice, as the keyboard button last left it.
        if (decision.showKeyboard || m_keyboardChosen)
            setKeyboardShown(true);
    }
    if (decision.focus == LookupFocus::Amount)
        focusAmount();
    if (decision.afterCardSteps)
        afterCardSteps(decision);
    updateTimeoutTimer();
    // A booking of this card whose outcome is unknown shows until the staff have checked it.
    if (m_journal && decision.outcome != LookupOutcome::MasterCardSearch && m_flow && m_flow->card().CardNumber > 0)
        m_journal->ask(m_flow->card().CardNumber);
}

void TfrmMain::afterCardSteps(const LookupDecision &decision)
{
    if (decision.forceForeground)
        forceForeground();
    // The point-of-sale receiver fetches a waiting amount, the partner programme's check runs and a
    // chip card's transfer is offered.
    partnersAfterCard(decision);
    offerCardTransfer();
    // Card input goes on in the hidden field, unless the keyboard hook or the camera reader
    // delivers it, or a new customer is being typed.
    if (!m_settings.useKeyboardHook && !m_settings.CamScanner && decision.focus != LookupFocus::Surname)
        focusCardInput();
}

} // namespace terminal
