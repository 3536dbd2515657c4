#pragma once

#include "CustomerView.h"

#include <QFrame>

class QComboBox;
class QLabel;

namespace terminal {

// The special panel "pnlSpecial" of company cards (project 300002): the welcome line, card
// number, balance and the holder's name and gender, all read-only.
class SpecialPanel : public QFrame {
    Q_OBJECT
public:
    explicit SpecialPanel(QWidget *parent = nullptr);

    void showView(const CustomerView &view);
    void clear();

private:
    QLabel *m_lblSpecialWelcome = nullptr;
    QLabel *m_lblSpecialBalance = nullptr;
    QLabel *m_lblSpecialBlocked = nullptr;
    QComboBox *m_cmbSpecialGender = nullptr;
};

} // namespace terminal
