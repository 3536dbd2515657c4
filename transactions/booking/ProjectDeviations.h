#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace transactions {

// An inclusive range of entered values.
struct ValueRange {
    int low = 0;
    int high = 0;
    bool contains(long long value) const { return value >= low && value <= high; }
};

// Every project exception of amount entry and booking, merged for one project, organisation and
// terminal number. The rows live in one table (ProjectDeviations.cpp); read the fields by name.
struct ProjectDeviations {
    // --- Amount entry
    bool pointsLabel = false;             // cents entry labelled "Punten"
    bool noAddDirectionLabel = false;     // no direction label in add mode
    bool keepsHeaderOnReset = false;      // lblHeader is not cleared when a card arrives
    std::optional<int> addRefusedFromBalance{}; // adding refused while the balance is at least this
    bool smallCardsWholeNumbers = false;  // cards up to kLinkedCardOffset: whole numbers, plain results
    bool barcodeEntry = false;            // price barcode entry in add mode without a PriceBarcode setting
    int barcodeLength = 0;                // fixed barcode layout when PriceBarcode has fewer than 3 items
    int barcodeStart = 0;                 //   1-based position of the price
    int barcodeCount = 0;                 //   characters of the price
    bool upgradeButton = false;           // "Betaling voor opwaardering pas"
    bool upgradeKeyPad = false;           // the keypad takes the upgrade payment in cents, with its own caption
    std::optional<int> fixedAmount{};       // booked at once when the panel shows

    // --- ConfirmAmount
    bool multipliesAddsBy100 = false;     // added values × 100
    std::optional<ValueRange> giftTopUpRange{}; // gift card adds outside it become 0
    bool categoryDialog = false;          // fuel-station category dialog converts adds
    bool zeroValueAllowed = false;        // a value of 0 may be booked
    bool pelicanBonus = false;            // "Extra bonuspunten" after Ok; chip value + 1 / + 5
    bool hidesSaveLinkCancel = false;     // Save/Link/Cancel hidden on commit

    // --- CommitBooking and Book
    std::optional<ValueRange> commitRange{}; // commit only inside it
    bool kolibriGate = false;             // booking gate of the messaging partner
    bool depositDeduction = false;        // subtract first deducts at the deposit-machine service
    bool noChipPrecheck = false;
    bool noChipWrite = false;
    bool linkedCards = false;             // cards above kLinkedCardOffset: 10 % add bonus, linked-card credit
    bool barReply = false;                // success reply "booked|new balance" as decimals
    bool noResultPanel = false;
    bool receiptNoteOnSubtract = false;   // the panel's note goes to the receipt on a subtract

    // --- Card transfer
    bool partnerCardTransfer = false;     // the partner programme's transfer dialog with a points field
};

// Card numbers of the linked-card project: a card above the offset is linked to the card number
// minus the offset.
inline constexpr long long kLinkedCardOffset = 100000;

// The exceptions of a project at an organisation and terminal number (the terminal code without
// its first character, as a number; 0 when it is none).
ProjectDeviations projectDeviations(std::string_view projectCode, int organisation = 0, int terminalNumber = 0);

// The project codes this table names (for the project index).
std::vector<std::string_view> projectDeviationCodes();

// The terminal code without its first character as a number; 0 when it is none.
int terminalNumber(std::string_view terminalCode);

} // namespace transactions
