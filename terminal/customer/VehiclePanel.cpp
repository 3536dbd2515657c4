/*
 * Builds the vehicle panel as a column of labels and fills them from a CustomerView. The panel
 * starts hidden, and clear empties the labels and hides it again. showView only sets texts and
 * never shows the panel, so the caller decides when it is visible.
 */
#include "VehiclePanel.h"

#include "PanelStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace terminal {
namespace {

// Creates a named label and appends it to the column, so the order of these calls is the order on
// screen.
QLabel *addLabel(QWidget *parent, QVBoxLayout *layout, const char *name)
{
    auto *label = panelstyle::makeLabel(parent, name);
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
    m_lblUitvoering = addLabel(this, layout, "lblUitvoering");
    panelstyle::emphasise(m_lblUitvoering, 11, panelstyle::kNavy);
    m_lblCarType = addLabel(this, layout, "lblCarType");
    m_lblCarDates = addLabel(this, layout, "lblCarDates");
    m_lblCarPrice = addLabel(this, layout, "lblCarPrice");
    m_lblCarExchangePrice = addLabel(this, layout, "lblCarExchangePrice");
    m_lblCO2 = addLabel(this, layout, "lblCO2");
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
