#pragma once

#include "CustomerView.h"

#include <QFrame>

class QLabel;

namespace terminal {

// The vehicle panel "pnlAutomotive" beside the customer panel: version, type, dates, price,
// trade-in value and CO2 of the holder's car (AUTOMOTIVE projects).
class VehiclePanel : public QFrame {
    Q_OBJECT
public:
    explicit VehiclePanel(QWidget *parent = nullptr);

    void showView(const CustomerView &view);
    void clear();

private:
    QLabel *m_lblUitvoering = nullptr;
    QLabel *m_lblCarType = nullptr;
    QLabel *m_lblCarDates = nullptr;
    QLabel *m_lblCarPrice = nullptr;
    QLabel *m_lblCarExchangePrice = nullptr;
    QLabel *m_lblCO2 = nullptr;
};

} // namespace terminal
