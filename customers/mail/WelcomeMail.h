#pragma once

#include "TemplateMail.h"

#include <IniFile.h>
#include <Scrambler.h>

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace customers::mail {

// The programme's welcome mail and points order, as the installation configures them
// (Deployment.ini [WelcomeMail] and [PointsOrder]); no built-in addresses. Empty when not set.
struct MailSettings {
    QString welcomeSender;    // [WelcomeMail] SenderAddress
    QString welcomeLogoUrl;   // [WelcomeMail] LogoUrl
    QString confirmationSite; // [WelcomeMail] ConfirmationSite, e.g. https://register.example.org
    QString orderSender;      // [PointsOrder] OrderAddress
    QString orderRecipient;   // [PointsOrder] OperatorAddress
};
MailSettings mailSettingsFrom(const protocol::IniFile &deployment);

inline constexpr std::string_view kConfirmationPath = "/ConfirmRegistration/ConfirmRegistration1.dll?id=";
inline constexpr char16_t kWelcomeSubject[] = u"Welkom bij Dealtree";
inline constexpr char16_t kProgrammeName[] = u"Dealtree";

// The welcome mail goes after the first save of a new customer in a 65-series project whose
// level type is 3 or 4.
bool welcomeMailDue(std::string_view projectCode, int levelType, bool newCustomer);

// First names (the initials when there are none), name prefix and surname, joined by single
// blanks with empty parts left out.
QString welcomeRecipientName(const QString &firstNames, const QString &initials, const QString &prefix,
                             const QString &surname);

// Registration code n (0: store the data, 1: also the newsletter): Scramble(project code + card
// number zero-filled to six + n).
std::string registrationCode(const protocol::Scrambler &scrambler, std::string_view projectCode, long long cardNumber,
                             int n);

// The HTML page of the welcome mail (Dutch, French and German blocks, the two links).
QString welcomeMailBody(const MailSettings &settings, const std::string &code0, const std::string &code1);

struct NewCustomer {
    QString firstNames;
    QString initials;
    QString prefix;
    QString surname;
    QString email;
    long long cardNumber = 0;
};
MailRequest welcomeMail(const MailSettings &settings, const protocol::Scrambler &scrambler,
                        std::string_view projectCode, const NewCustomer &customer);

// The points order of a 65-series organisation, sent to the programme operator.
struct PointsOrder {
    int points = 0;
    QString organisationName; // the setting Name
    std::string projectCode;
    int organisationId = 0;
    QString moment; // "dd-mm-yyyy hh:nn"
};
MailRequest pointsOrderMail(const MailSettings &settings, const PointsOrder &order);

} // namespace customers::mail
