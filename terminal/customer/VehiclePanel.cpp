#include "VehiclePanel.h"

#include "PanelStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace terminal {
namespace {

QLabel *makeLabel(QWidget *parent, QVBoxLayout *layout, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    layout->addWidget(label);
    return label;
}

} // namespace

VehiclePanel::VehiclePanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlAutomotive"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    m_lblUitvoering = makeLabel(this, layout, "lblUitvoering");
    panelstyle::emphasise(m_lblUitvoering, 11, panelstyle::kNavy);
    m_lblCarType = makeLabel(this, layout, "lblCarType");
    m_lblCarDates = makeLabel(this, layout, "lblCarDates");
    m_lblCarPrice = makeLabel(this, layout, "lblCarPrice");
    m_lblCarExchangePrice = makeLabel(this, layout, "lblCarExchangePrice");
    m_lblCO2 = makeLabel(this, layout, "lblCO2");
    layout->addStretch();
    hide();
}

void VehiclePanel::showView(const CustomerView &view)
{
    m_lblUitvoering->setText(view.vehicleVersion);
    m_lblCarType->setText(view.vehicleType);
    m_lblCarDates->setText(view.vehicleDates);
    m_lblCarPrice->setText(view.vehiclePrice);
    m_lblCarExchangePrice->setText(view.vehicleExchangePrice);
    m_lblCO2->setText(view.vehicleCo2);
}

void VehiclePanel::clear()
{
    showView(CustomerView{});
    hide();
}

} // namespace terminal
