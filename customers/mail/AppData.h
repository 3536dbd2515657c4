#pragma once

#include <QString>

#include <optional>
#include <string_view>

namespace customers::mail {

// What the app-data button finds before it sends anything.
struct AppDataCheck {
    bool unsavedChanges = false; // btnSave visible and enabled
    bool blacklisted = false;
    QString email;               // the e-mail field as typed
    std::string_view projectCode;
    int language = 0;
};

struct AppDataRefusal {
    QString message;
    bool focusEmail = false; // the e-mail address is missing or not valid: its field takes the focus
};

// Nothing when the app data may be sent; else the message box to show.
std::optional<AppDataRefusal> appDataRefusal(const AppDataCheck &check);

// The information box after the service sent the data.
QString appDataSentText(const QString &email, int language);

// The welcome mail's outcome boxes.
QString welcomeMailSentText(const QString &email);
QString welcomeMailFailedText(const QString &email);

// The button's caption and hint.
QString appDataCaption(int language);
QString appDataHint(int language);

} // namespace customers::mail
