#pragma once

#include <CardTypes.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace central {

// Card holder as the card service reports it. Dates are kept as "yyyy-mm-dd" (empty when unknown).
struct CustomerRecord {
    long long id = 0;
    std::string projectCode; // the project the customer was registered in
    int organizationId = 0;
    int categoryId = 0; // 31 marks an anonymous customer: no name or address is sent
    std::string name;
    std::string firstLetters;
    std::string nameAdd;
    std::string firstName;
    int genderId = 0;
    std::string birthDate;
    std::string street;
    std::string streetNumber;
    std::string streetNumberAdd;
    std::string postcode;
    std::string city;
    std::string province;
    std::string country;
    std::string phone;
    std::string mobile;
    std::string email;
    bool mailing = false;
    std::string reference;
    int pointsPerUnit = 0;
    int companyId = 0;
    std::string info;
    std::vector<std::string> extraFields = std::vector<std::string>(8); // extra fields 1 to 8
    std::string vehiclePrice;
    std::string vehicleExchangePrice;
    std::string co2;
};

using protocol::kAnonymousCategory;
using protocol::kLoyaltyCard;
using protocol::kGiftCard;
using protocol::kDiscountCard;
using protocol::kPrepaidCard;
using protocol::kCompanyCard;
using protocol::kMasterCard;

// Card types as the terminal knows them.

// One card row. Dates "yyyy-mm-dd", empty when unset.
struct CardRecord {
    long long cardNumber = 0;
    std::string projectCode;
    std::string cardCode; // barcode or magnetic-stripe text, empty when the card has none
    int cardType = kLoyaltyCard;
    int organizationId = 0;
    long long customerId = 0;
    int companyCard = -1; // company of a company gift card, -1 none
    int giftCardType = 0; // gift-card type index + 1, 0 none
    std::string expiryDate;
    bool blacklisted = false;
    long long balance = 0;
    long long transactionCount = 0;
    long long visitCounter = 0;
    std::string lastVisitDate; // last visit of an entrance terminal
    long long mcard = 0;
    std::string firstTransactionDate;
    std::string lastTransactionDate;
    long long totalSum = 0; // cents
    long long referralId = 0;
    long long parentCardNumber = 0;
    std::string cardNote;
};

// What the card service answers from: the card and, when linked, its holder and parent account.
struct CardView {
    CardRecord card;
    std::optional<CustomerRecord> customer;
    std::string parentHolderName; // name of the parent card's holder, when there is a parent
    long long yearVisits = 0;
};

// One key of a project's settings reply, in the order it is sent.
using Setting = std::pair<std::string, std::string>;

} // namespace central
