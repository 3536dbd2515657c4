#pragma once

#include "MailService.h"
#include "WelcomeMail.h"

#include <BarcodeHelper.h>
#include <CardRecord.h>
#include <DeploymentConfig.h>
#include <LookupDecision.h>
#include <TerminalSettings.h>

#include <QDateTime>

class QLabel;
class QPushButton;
class QWidget;

namespace terminal {
class CustomerPanel;
}

namespace customers {
struct CustomerForm;
}

namespace customers::mail {

// What the mails need of the main window.
class MailHost {
public:
    virtual ~MailHost() = default;
    virtual const terminal::TerminalSettings &settings() const = 0;
    // Its button row takes the app-data button; its e-mail field and unsaved registration are read.
    virtual terminal::CustomerPanel *customerPanel() = 0;
    // The card on screen; nothing before the first lookup.
    virtual const terminal::CardRecord *card() const = 0;
    // The card barcode codec; nothing before the first lookup.
    virtual const terminal::BarcodeHelper *barcodes() const = 0;
    // The parent of the dialogs.
    virtual QWidget *window() = 0;
    virtual QDateTime localNow() const = 0;
};

// The app data, the welcome mail and the points order: the app-data button on the customer
// panel (btnSendAppData, SendAppData), the welcome mail after a new customer's first save and the
// points order from the available points label.
class MailController {
public:
    MailController(MailHost &host, const protocol::DeploymentConfig &deployment, protocol::ClientOptions client);

    // The app-data button into the customer panel's button row; the points order on a click of
    // availablePoints.
    void build(QLabel *availablePoints);
    // Offered for a card with a customer, enabled as the edit button is.
    void afterLookup(const terminal::LookupDecision &decision);
    void SendAppData();
    // The welcome mail when the project sends one and the customer's address passes the e-mail
    // rule; false when the service refused it.
    bool sendWelcomeMailIfDue(const customers::CustomerForm &form);
    void orderPoints();

private:
    MailHost &m_host;
    MailService m_service;
    MailSettings m_settings;
    QPushButton *m_btnSendAppData = nullptr;
    QLabel *m_lblAvailablePoints = nullptr;
};

} // namespace customers::mail
