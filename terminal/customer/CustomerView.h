#pragma once

#include "Birthday.h"
#include "FormatAmount.h"

#include <CardRecord.h>
#include <TerminalSettings.h>

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace terminal {

// Everything the customer, gift-card and special panels show for one card reply, as texts. The
// panels display it; nothing here touches a widget.
struct CustomerView {
    // --- Card
    QString cardNumber;
    QString balance;      // money or points, as the project shows them
    QString balanceLabel; // language prefix + balance ("Saldo: 1250")
    bool blocked = false; // "GEBLOKKEERD" beside the balance
    QString nbrTransaction;
    QString firstTransaction;
    QString lastTransaction;
    QString totalSum;
    QString referral;
    QString customerId;
    QString parentAccount; // "100001: Jan de Vries"
    QString welcome;
    // The settings' event text at the projects that show it (021119, 021120); empty hides lblEvent.
    QString event;
    // --- Holder
    QString sirName;
    QString firstLetters;
    QString nameAdd;
    QString firstName;
    int genderIndex = 0; // into the list: empty, male, female
    QString birthdayLabel; // translation line 48, or 8 when the birth date is known
    QString dateBirth;
    QString birthday;
    bool birthdayToday = false;
    QString age;
    QString street;
    QString streetNbr;
    QString streetNbrAdd;
    QString postcode;
    QString city;
    QString province; // the list entry with this text is selected
    QString country;  // likewise; the default for new customers
    QString phone;
    QString mobile;
    QString email;
    bool mailing = false;
    QString reference;
    QString rewardPerUnit;
    int companyIndex = 0; // into the company list, whose entry 0 is empty
    QString notes;
    std::array<QString, kCustomerExtraFields> extraFields; // list types select the entry with this text
    bool editEnabled = true; // edit and app-data buttons (off for anonymous holders)
    // --- Vehicle (AUTOMOTIVE)
    bool vehicleShown = false;
    QString vehicleVersion;
    QString vehicleType;
    QString vehicleDates;
    QString vehiclePrice;
    QString vehicleExchangePrice;
    QString vehicleCo2;
    // 102080: the holder's reward percentage as the transaction header.
    std::optional<QString> transactionHeader;
    // --- Gift card panel
    QString credit;
    QString giftCardNumber; // zero-filled to five digits
    QString giftCardType;   // empty: the label hides
    QString company;
    QString cardNote;
    QString expired;        // "Expired: dd-mm-yyyy", empty without expiry
    // --- Special panel (company cards of 300002)
    QString specialWelcome;
};

struct CustomerViewInput {
    const TerminalSettings *settings = nullptr;
    const CardRecord *card = nullptr;
    QDate today;
    AmountFormat amounts;
    // The gift-card kinds of the deployment, indexed by GiftCardTypeIndex.
    QStringList giftCardKinds;
};

// ShowCardReply as a view model: the texts of every field from the card record.
CustomerView ShowCardReply(const CustomerViewInput &input);
// The vehicle panel's texts from the holder's vehicle fields (extra fields 2 and 5 to 8, prices, CO2).
void fillVehicleTexts(CustomerView &view, const CustomerData &customer);

// The index of a company in the company list (entry 0 empty, then the settings' companies in
// order) whose identifier is `id`; 0 when none matches.
int companyListIndex(const TerminalSettings &settings, int id);

// "N dni" / "1 dan": the days since a date, appended to the last visit in entrance mode.
QString daysSinceText(int days);

} // namespace terminal
