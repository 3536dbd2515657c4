#pragma once

#include <AmountEntry.h>

#include <frame/TfrmBasic.h>

#include <string_view>

class QLabel;
class QLineEdit;
class QPushButton;

namespace transactions {

// The keypad dialog for a paid amount (window 251 × 372, centred, window bar with close button).
// Digits, the on-screen comma and Clear work as on the transaction panel, with the dialog's own
// entry state. exec() returns Ok (1) with the text of edtPaid, or Cancel (2).
class TfrmKeyPad : public framework::TfrmBasic {
    Q_OBJECT
public:
    static constexpr int kWidth = 251;
    static constexpr int kHeight = 372;

    // Whole-number entry when pointsInput is on (not for the upgrade project); else cents entry.
    TfrmKeyPad(std::string_view projectCode, bool pointsInput, int language, QWidget *parent = nullptr);

    // Stores the minimum and shows it in the field ("5,00" in cents entry: the entry's own form, so
    // that Ok reads it back); digits typed after it replace it.
    void SetMinimum(int value);
    QString text() const;
    const AmountEntry &entry() const { return m_entry; }

    void btnNbrsClick(int digit);
    void btnCommaClick();
    void btnClearClick();
    void btnOkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();

    AmountEntry m_entry;
    int m_minimum = 0;

    QLineEdit *m_edtTitle = nullptr;
    QLabel *m_lblPaid = nullptr;
    QLineEdit *m_edtPaid = nullptr;
    QPushButton *m_btnDigits[10] = {};
    QPushButton *m_BtnComma = nullptr;
    QPushButton *m_btnClear = nullptr;
    QPushButton *m_btnOk = nullptr;
    QPushButton *m_btnCancel = nullptr;
};

} // namespace transactions
