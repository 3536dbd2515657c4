#pragma once

// Card types and the customer category as the card service sends them (CARDCARDTYPE,
// CUSTOMERCATEGORYID); the terminal and the reference service share them.
namespace protocol {

inline constexpr int kLoyaltyCard = 1;
inline constexpr int kGiftCard = 2;
inline constexpr int kDiscountCard = 3;
inline constexpr int kPrepaidCard = 4;
inline constexpr int kCompanyCard = 5; // subtract only
inline constexpr int kMasterCard = 6;

inline constexpr int kAnonymousCategory = 31;

} // namespace protocol
