#pragma once

#include <BookingPorts.h>
#include <TerminalSettings.h>

#include <frame/TfrmBasicFooter.h>

#include <QStringList>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace transactions::dialogs {

// What the gift dialogs show and choose from.
struct GiftDialogContext {
    int language = 0;
    QStringList kinds;                        // the gift card kinds the deployment sells
    std::vector<terminal::Company> companies; // the main form's company list
    QString valueText;                        // the transaction panel's entry
};

// What the main form shows after a confirmed choice (each label only when not empty).
struct GiftCardShown {
    QString kind;    // lblGiftCardType
    QString company; // lblCustComp
    QString note;    // lblCardNote
};

// The gift company dialog (373 wide): note, gift card kind and company, both required; Ok asks
// the Yes/No question and, confirmed, fills the choice and closes with Ok.
class TfrmGiftCompany : public framework::TfrmBasicFooter {
    Q_OBJECT
public:
    static constexpr int kWidth = 373;
    static constexpr int kVisibleCompanies = 5;

    TfrmGiftCompany(GiftDialogContext context, GiftCardChoice &choice, QWidget *parent = nullptr);
    GiftCardShown shown() const { return m_shown; }

private:
    bool confirm();

    GiftDialogContext m_context;
    GiftCardChoice &m_choice;
    GiftCardShown m_shown;
    QLineEdit *m_edtNote = nullptr;
    QLabel *m_lbl_Note = nullptr;
    QComboBox *m_cmbGiftCard = nullptr;
    QListWidget *m_lbCustCompany = nullptr;
    QLabel *m_lblWarning = nullptr;
};

// The gift note dialog (373 × 142): the note alone; Ok stores it, an empty note included.
class TfrmGiftNote : public framework::TfrmBasicFooter {
    Q_OBJECT
public:
    TfrmGiftNote(int language, GiftCardChoice &choice, QWidget *parent = nullptr);

private:
    QLineEdit *m_edtNote = nullptr;
};

// The booking's dialogs: messages through the framework, the gift dialogs over a dimmed screen.
class SpecialBookingDialogs final : public BookingDialogs {
public:
    using ContextFn = std::function<GiftDialogContext()>;
    using ShownFn = std::function<void(const GiftCardShown &)>;
    SpecialBookingDialogs(ContextFn context, ShownFn shown) : m_context(std::move(context)), m_shown(std::move(shown)) {}

    void message(const QString &text) override;
    bool giftCompanyDialog(GiftCardChoice &choice) override;
    bool giftNoteDialog(GiftCardChoice &choice) override;

private:
    ContextFn m_context;
    ShownFn m_shown;
};

} // namespace transactions::dialogs
