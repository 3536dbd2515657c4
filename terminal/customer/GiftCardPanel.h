#pragma once

#include "CustomerView.h"

#include <QFrame>

class QLabel;

namespace terminal {

// The gift-card panel "pnlGiftCard": credit, card number, kind, company, card note and expiry.
// Labels without text hide.
class GiftCardPanel : public QFrame {
    Q_OBJECT
public:
    explicit GiftCardPanel(QWidget *parent = nullptr);

    void showView(const CustomerView &view);
    void clear();

private:
    QLabel *m_lblTitle = nullptr;
    QLabel *m_lblCredit = nullptr;
    QLabel *m_lblGiftCardNbr = nullptr;
    QLabel *m_lblGiftCardType = nullptr;
    QLabel *m_lblCustComp = nullptr;
    QLabel *m_lblCardNote = nullptr;
    QLabel *m_lblExpired = nullptr;
    QLabel *m_lblBlocked = nullptr;
};

} // namespace terminal
