/*
 * Builds the time-out dialog: a footer dialog whose client area holds one check box seeded from
 * the caller's flag, with Ok as the default button; timeoutOn reads the box back.
 */
#include "TfrmTimeout.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace terminal {

TfrmTimeout::TfrmTimeout(bool timeoutOn, QWidget *parent) : framework::TfrmBasicFooter(parent)
{
    setObjectName(QStringLiteral("frmTimeout"));
    setCaption(QStringLiteral("Time out"));
    m_cbTimeout = new QCheckBox(QStringLiteral("Time out"), clientArea());
    m_cbTimeout->setObjectName(QStringLiteral("cbTimeout"));
    m_cbTimeout->setChecked(timeoutOn);
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(24, 16, 24, 16);
    layout->addWidget(m_cbTimeout);
    footer()->setDefaultButton(framework::FooterButton::Ok);
    resize(260, 130);
}

// Reads the box as it stands now, so it includes any toggling since construction.
bool TfrmTimeout::timeoutOn() const
{
    return m_cbTimeout->isChecked();
}

} // namespace terminal
