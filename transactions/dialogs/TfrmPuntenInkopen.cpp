/*
 * Builds the points ordering dialog: a right-aligned integer field with a unit label under a title
 * in the given language, and a footer whose Ok and whose Enter key both run placeOrder. placeOrder
 * reads the field, asks for a value when it is not above zero, asks a yes/no question with the
 * points filled in, then calls the injected order function and reports failure or success. Ok
 * closes only when the order was sent. Enter closes unless the order failed, so a missing value or
 * a refused question still closes the dialog on Enter.
 */
#include "TfrmPuntenInkopen.h"

#include "SpecialBookingRules.h"

#include <Translations.h>

#include <dialogs/TPDialog.h>
#include <frame/ModalResult.h>
#include <frame/TPFooterButtons.h>

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace transactions::dialogs {
namespace {

constexpr int kOkLine = 158;
constexpr int kQuestionLine = 159;
constexpr int kSentLine = 160;
constexpr int kEnterValueLine = 161;
constexpr int kCancelLine = 59;
// Compared with the return of TPDialog::Question; any other answer counts as a refusal, and no
// order is placed.
constexpr int kYes = 1; // TPDialog::Question

} // namespace

TfrmPuntenInkopen::TfrmPuntenInkopen(int language, std::function<bool(int)> order, QWidget *parent)
    : framework::TfrmBasicFooter(parent), m_language(language), m_order(std::move(order))
{
    setObjectName(QStringLiteral("frmPuntenInkopen"));
    footer()->setBtnOkCaption(terminal::TranslationLine(kOkLine));
    footer()->setBtnCancelCaption(terminal::TranslationLine(kCancelLine));
    auto *layout = new QVBoxLayout(clientArea());
    auto *title = new QLabel(pointsOrderTitle(language));
    title->setObjectName(QStringLiteral("lblTitle"));
    layout->addWidget(title);
    auto *row = new QHBoxLayout;
    m_edtPoints = new QLineEdit;
    m_edtPoints->setObjectName(QStringLiteral("edtPoints"));
    // Typed input is limited to non-negative integers up to 9999999. An empty field reads as 0,
    // which placeOrder refuses.
    m_edtPoints->setValidator(new QIntValidator(0, 9999999, m_edtPoints));
    m_edtPoints->setAlignment(Qt::AlignRight);
    row->addWidget(m_edtPoints);
    auto *unit = new QLabel(pointsUnit(language));
    unit->setObjectName(QStringLiteral("lblUnit"));
    row->addWidget(unit);
    layout->addLayout(row);
    resize(kWidth, kHeight);
    // continueClosing stays false for NotAsked and Failed, so a missing value, a refused question
    // or a failed order keeps the dialog open.
    footer()->setOnOk([this](bool &continueClosing) { continueClosing = placeOrder() == Placed::Sent; });
}

// Returns NotAsked when no positive value was entered or the question was not answered yes, Failed
// when the order function is empty or returns false, and Sent after showing the sent notice.
TfrmPuntenInkopen::Placed TfrmPuntenInkopen::placeOrder()
{
    // Text that is not a number reads as 0, the same as an empty field, and is caught by the check
    // below.
    const int points = m_edtPoints->text().trimmed().toInt();
    if (points <= 0) {
        m_edtPoints->setFocus();
        framework::TPDialog::Message(terminal::TranslationLine(kEnterValueLine), this);
        return Placed::NotAsked;
    }
    QString question = terminal::TranslationLine(kQuestionLine);
    // Every "%s" in the translated question becomes the number, so 500 points show as "500" in the
    // text.
    question.replace(QStringLiteral("%s"), QString::number(points));
    if (framework::TPDialog::Question(question, this) != kYes)
        return Placed::NotAsked;
    // An empty order function is reported the same way as one that returns false.
    if (!m_order || !m_order(points)) {
        framework::TPDialog::Message(pointsOrderFailed(m_language), this);
        return Placed::Failed;
    }
    framework::TPDialog::Information(terminal::TranslationLine(kSentLine), 0, this);
    return Placed::Sent;
}

void TfrmPuntenInkopen::enterReleased()
{
    // A failed order stays open to be sent again; otherwise Enter closes as always.
    if (placeOrder() != Placed::Failed)
        closeWithResult(framework::mrOk);
}

} // namespace transactions::dialogs
