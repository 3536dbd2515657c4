#pragma once

#include <CardTypes.h>
#include <ReplyList.h>
#include <Scrambler.h>

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace terminal {

using protocol::kLoyaltyCard;
using protocol::kGiftCard;
using protocol::kDiscountCard;
using protocol::kPrepaidCard;
using protocol::kCompanyCard;
using protocol::kMasterCard;
using protocol::kAnonymousCategory;

inline constexpr int kCustomerExtraFields = 8;

// The card holder's data of a card reply. Texts are decoded from the single-byte wire text;
// names, addresses, notes, countries and extra fields with the letter mapping of languages 2 and 3.
struct CustomerData {
    QString name; // surname
    QString firstLetters;
    QString nameAdd;
    QString firstName;
    int genderIndex = 0; // 0 none, 1 male, 2 female
    QString birthDate;   // as sent, day-month-year
    QString street;
    QString streetNbr;
    QString streetNbrAdd;
    QString postcode;
    QString city;
    QString province;
    QString country;
    QString phone;
    QString mobile;
    QString email;
    bool mailing = false;
    QString reference;
    QString pointsPerUnit;
    int companyId = 0;
    QString info;
    std::array<QString, kCustomerExtraFields> extraFields;
    QString vehiclePrice;
    QString vehicleExchangePrice;
    QString co2;
};

// The card record: what one card lookup leaves for every later step. The capitalised fields are
// the names every screen uses; the members after them keep the reply texts the customer view shows.
struct CardRecord {
    int CardNumber = 0;
    int CardType = kLoyaltyCard;
    int PreviousCardType = 0;
    int CardOrganizationId = 0;
    int CustomerOrganizationId = -1;
    int CustomerId = 0;
    bool HasNoCustomer = true;
    int CompanyCardIndex = -1; // company identifier of a company gift card
    int YearVisits = 0;
    int GiftCardTypeIndex = -1;
    QDate ExpiryDate; // null: none
    bool Blacklisted = false;
    int Balance = 0;
    int TransactionCount = 0;
    int ReferrerCardNumber = 0;
    double CombinedBalance = 0;
    QString LastVisit;
    long long TotalSum = 0; // cents; a card's life can pass 32 bits
    int ParentCardNumber = 0;

    QString referral;       // CARDID__REFERRAL
    QString firstVisit;     // CARDFIRSTVISIT
    QString lastTransaction; // CARDLASTVISIT, also in entrance mode
    QString cardNote;       // CARDCARDNOTE
    bool hasParentAccount = false; // PARENTCARD was sent and parent accounts are on
    QString parentCardName; // PARENTCARD
    bool anonymous = false; // CUSTOMERCATEGORYID 31
    std::optional<CustomerData> customer; // only when the card has a customer that is not anonymous

    // The effective type of the lookup's card steps: prepaid counts as loyalty, and a company card
    // too unless its project shows special cards.
    int effectiveType(bool specialCardProject) const;
};

// What decides how a reply is read.
struct CardReadOptions {
    int language = 1;
    bool entrance = false;         // programtype "entrance": visits instead of transactions
    bool useParentAccount = false; // the setting useparentaccount is "1"
    bool readYearVisits = false;   // projects 021119 and 021120
    // The balance read from the chip, when the card balance lives there (chip mode with club2control);
    // taken unless this or the previous card is a master card or the project is 120212.
    std::optional<int> chipBalance;
    std::string projectCode;
};

// Reads a card reply: each key unscrambled except the plain ones (BLACKLIST,
// CUSTOMERCATEGORYID, CARDYEARVISITS); numbers with their defaults. previousCardType becomes
// PreviousCardType. Never throws.
CardRecord readCardRecord(const protocol::ReplyList &reply, const protocol::Scrambler &scrambler,
                          const CardReadOptions &options, int previousCardType = 0);

// A date text in the form day-month-year ("14-03-1985", "1-3-2024"); a null date when it is none.
QDate parseDayMonthYear(const QString &text);

// The holder's name as the welcome line shows it: the first name (the initials when there is
// none), the name addition and the surname, joined by single blanks with empty parts left out.
QString welcomeName(const CustomerData &customer);

// The surname of an anonymous holder.
inline constexpr char16_t kAnonymousName[] = u"NN";

// The holder's welcome name; "NN" for an anonymous holder; empty for a card without holder.
QString holderName(const CardRecord &card);

} // namespace terminal
