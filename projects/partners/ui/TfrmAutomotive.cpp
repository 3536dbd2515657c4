/*
 * Runs the vehicle query as a modal dialog driven by a timer. Each tick asks vehicleTick whether
 * to give up, reject the plate or ask, then calls the query and reads its reply. Data closes with
 * Ok and keeps the fields; a refusal or give-up records the failure text and closes with Cancel; a
 * failed call or a pending reply waits for the next tick.
 */
#include "TfrmAutomotive.h"

#include <frame/ModalResult.h>
#include <frame/TPFooterButtons.h>

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace projects::partners {

TfrmAutomotive::TfrmAutomotive(const QString &extraField1, Query query, QWidget *parent)
    : framework::TfrmBasicFooter(parent), m_extraField1(extraField1), m_query(std::move(query))
{
    setObjectName(QStringLiteral("frmAutomotive"));
    setCaption(QStringLiteral("Voertuig gegevens"));
    windowBar()->setOpenCentered(true);

    auto *label = new QLabel(QStringLiteral("Kenteken ") + extraField1 + QStringLiteral(" wordt bevraagd..."), clientArea());
    label->setObjectName(QStringLiteral("lblQuery"));
    label->setTextFormat(Qt::PlainText);
    auto *progress = new QProgressBar(clientArea());
    progress->setObjectName(QStringLiteral("pbQuery"));
    progress->setRange(0, 0); // turning until the dialog closes
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(label);
    layout->addWidget(progress);
    resize(380, 150);

    footer()->setShowBtnOk(false);
    footer()->setShowBtnNo(false);
    footer()->setShowBtnCancel(true);
    footer()->setBtnCancelCaption(QStringLiteral("Annuleren"));
    footer()->setDefaultButton(framework::FooterButton::Cancel);
    // Stopping the timer on Cancel keeps a tick from firing after the staff closed the dialog.
    footer()->setOnCancel([this](bool &) { m_tmrQuery->stop(); });

    m_tmrQuery = new QTimer(this);
    m_tmrQuery->setObjectName(QStringLiteral("tmrQuery"));
    m_tmrQuery->setInterval(kVehicleTickMs);
    connect(m_tmrQuery, &QTimer::timeout, this, &TfrmAutomotive::tick);
    m_tmrQuery->start();
}

void TfrmAutomotive::fail(const QString &text)
{
    m_failure = text;
    m_tmrQuery->stop();
    closeWithResult(framework::mrCancel);
}

void TfrmAutomotive::tick()
{
    // The count is raised before the check, so the first tick passes 1.
    switch (vehicleTick(++m_ticks, m_extraField1)) {
    case VehicleTick::GiveUp:
        fail(QStringLiteral("Bevraging RDW is mislukt"));
        return;
    case VehicleTick::InvalidPlate:
        fail(QStringLiteral("Geen geldig kenteken ingevoerd"));
        return;
    case VehicleTick::Ask:
        break;
    }
    // The call waits with the window painting; no second tick starts meanwhile.
    m_tmrQuery->stop();
    const std::optional<std::string> reply = m_query();
    // Restarted only after the call, so the next attempt comes a full interval after the reply
    // rather than after the previous start.
    m_tmrQuery->start();
    if (!reply)
        return; // asked again at the next tick
    const VehicleReply read = readVehicleReply(*reply);
    switch (read.kind) {
    case VehicleReply::Kind::Data:
        m_fields = read.fields;
        m_tmrQuery->stop();
        closeWithResult(framework::mrOk);
        return;
    case VehicleReply::Kind::Refused:
        // Stored before fail closes the dialog, so the caller can read invalidPlate once the modal
        // result returns.
        m_invalidPlate = read.invalidPlate;
        fail(read.text);
        return;
    case VehicleReply::Kind::Pending:
        return;
    }
}

} // namespace projects::partners
