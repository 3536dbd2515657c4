/*
 * Builds the two gift dialogs and the booking-dialog port that shows them. The company dialog
 * checks its own Ok through confirm. It stays open until a kind and a company are chosen and the
 * Yes/No question is answered Yes, and only then writes the caller's GiftCardChoice and records
 * what the main form should show. SpecialBookingDialogs fetches the context from its callback for
 * each dialog and passes the shown texts on after an Ok.
 */
#include "GiftDialogs.h"

#include "SpecialBookingRules.h"

#include <ReplyList.h>

#include <dialogs/ShowVeiled.h>
#include <dialogs/TPDialog.h>
#include <frame/ModalResult.h>
#include <frame/TPFooterButtons.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace transactions::dialogs {
namespace {

// Length limit of the note field in both dialogs.
constexpr int kNoteLength = 32;
constexpr int kGiftNoteHeight = 142;
constexpr int kYes = 1; // TPDialog::Question

QLabel *addLabel(QVBoxLayout *layout, const char *name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    // Plain text, so a company name or caption that contains markup shows exactly as typed.
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return label;
}

QLineEdit *addNote(QVBoxLayout *layout)
{
    auto *note = new QLineEdit;
    note->setObjectName(QStringLiteral("edtNote"));
    note->setMaxLength(kNoteLength);
    layout->addWidget(note);
    return note;
}

void applyCaptions(framework::TfrmBasicFooter &dialog, const GiftDialogCaptions &captions)
{
    dialog.footer()->setBtnOkCaption(captions.ok);
    dialog.footer()->setBtnCancelCaption(captions.cancel);
    if (captions.germanBar) {
        dialog.windowBar()->setShowGlyph(false);
        dialog.setCaption(QStringLiteral(" Dealtree"));
    }
}

} // namespace

TfrmGiftCompany::TfrmGiftCompany(GiftDialogContext context, GiftCardChoice &choice, QWidget *parent)
    : framework::TfrmBasicFooter(parent), m_context(std::move(context)), m_choice(choice)
{
    setObjectName(QStringLiteral("frmGiftCompany"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    const GiftDialogCaptions captions = giftDialogCaptions(m_context.language);
    applyCaptions(*this, captions);

    auto *layout = new QVBoxLayout(clientArea());
    addLabel(layout, "lblTitle", captions.title);
    m_lbl_Note = addLabel(layout, "lbl_Note", captions.note);
    m_edtNote = addNote(layout);
    addLabel(layout, "lblGiftCard", captions.giftCard);
    m_cmbGiftCard = new QComboBox;
    m_cmbGiftCard->setObjectName(QStringLiteral("cmbGiftCard"));
    m_cmbGiftCard->addItems(m_context.kinds);
    // No kind is preselected, so confirm refuses until the user picks one.
    m_cmbGiftCard->setCurrentIndex(-1);
    layout->addWidget(m_cmbGiftCard);
    addLabel(layout, "lbl_CustCompany", captions.company);
    m_lbCustCompany = new QListWidget;
    m_lbCustCompany->setObjectName(QStringLiteral("lbCustCompany"));
    for (const terminal::Company &company : m_context.companies)
        m_lbCustCompany->addItem(company.name);
    // As high as five rows at most; more companies scroll.
    const int rows = std::min<int>(int(m_context.companies.size()), kVisibleCompanies);
    // Example: eight companies with rows 20 high give 5 × 20 + 2 = 102, and no companies give a
    // list 2 high. When the first row reports no height, the font height plus 2 is used.
    const int rowHeight = m_lbCustCompany->sizeHintForRow(0) > 0 ? m_lbCustCompany->sizeHintForRow(0)
                                                                  : fontMetrics().height() + 2;
    m_lbCustCompany->setFixedHeight(rows * rowHeight + 2);
    layout->addWidget(m_lbCustCompany);
    m_lblWarning = addLabel(layout, "lblWarning", QString());
    m_lblWarning->setStyleSheet(QStringLiteral("color: red;"));
    layout->addStretch();
    adjustSize();
    // adjustSize takes the height from the layout, and the width is then fixed at kWidth.
    resize(kWidth, height());

    // A false result through continueClosing keeps the dialog open, so a failed check or a No
    // answer leaves the user in it.
    footer()->setOnOk([this](bool &continueClosing) { continueClosing = confirm(); });
}

bool TfrmGiftCompany::confirm()
{
    // Cleared first so that a warning from an earlier attempt does not stay after the user
    // corrects it.
    m_lblWarning->clear();
    const int kind = m_cmbGiftCard->currentIndex();
    if (kind < 0) {
        m_cmbGiftCard->setFocus();
        m_lblWarning->setText(requiredChoiceWarning(m_context.language));
        return false;
    }
    const int row = m_lbCustCompany->currentRow();
    // The row is also checked against the size of the company list because it indexes
    // m_context.companies below.
    if (row < 0 || row >= int(m_context.companies.size())) {
        m_lbCustCompany->setFocus();
        m_lblWarning->setText(requiredChoiceWarning(m_context.language));
        return false;
    }
    const terminal::Company &company = m_context.companies[std::size_t(row)];
    const QString note = m_edtNote->text().trimmed();
    const QString question = giftIssueQuestion(m_context.language, m_cmbGiftCard->currentText(), m_context.valueText,
                                               company.name, m_lbl_Note->text(), note);
    // A No answer keeps the dialog open and leaves the choice unchanged.
    if (framework::TPDialog::Question(question, this) != kYes)
        return false;
    m_choice.companyCardIndex = protocol::toIntDefault(company.id, -1);
    m_choice.giftCardTypeIndex = kind;
    m_choice.note = note;
    // Kept for shown(), which the caller reads only after an Ok.
    m_shown = {m_cmbGiftCard->currentText(), company.name, note};
    return true;
}

TfrmGiftNote::TfrmGiftNote(int language, GiftCardChoice &choice, QWidget *parent) : framework::TfrmBasicFooter(parent)
{
    setObjectName(QStringLiteral("frmGiftNote"));
    const GiftDialogCaptions captions = giftDialogCaptions(language);
    applyCaptions(*this, captions);
    auto *layout = new QVBoxLayout(clientArea());
    addLabel(layout, "lblTitle", captions.title);
    addLabel(layout, "lbl_Note", captions.note);
    m_edtNote = addNote(layout);
    resize(TfrmGiftCompany::kWidth, kGiftNoteHeight);
    // This handler never blocks closing and stores even an empty note; `choice` is held by
    // reference, so it must outlive the dialog.
    footer()->setOnOk([this, &choice](bool &) { choice.note = m_edtNote->text().trimmed(); });
}

void SpecialBookingDialogs::message(const QString &text)
{
    framework::TPDialog::Message(text);
}

bool SpecialBookingDialogs::giftCompanyDialog(GiftCardChoice &choice)
{
    // Without a context callback the dialog has no kinds and no companies, so confirm can never
    // pass and only a cancel closes it.
    TfrmGiftCompany dialog(m_context ? m_context() : GiftDialogContext{}, choice);
    if (framework::ShowVeiled(&dialog) != framework::mrOk)
        return false;
    if (m_shown)
        m_shown(dialog.shown());
    return true;
}

bool SpecialBookingDialogs::giftNoteDialog(GiftCardChoice &choice)
{
    TfrmGiftNote dialog(m_context ? m_context().language : 0, choice);
    if (framework::ShowVeiled(&dialog) != framework::mrOk)
        return false;
    if (m_shown)
        m_shown({QString(), QString(), choice.note});
    return true;
}

} // namespace transactions::dialogs
