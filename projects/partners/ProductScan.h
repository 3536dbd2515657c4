#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace projects::partners {

inline constexpr std::string_view kProductPath = "/piston/ProductBarcode3.dll?id=";
inline constexpr int kProductCodeLength = 10;
inline constexpr long kProductConnectTimeoutMs = 5000;

inline const QString kProductNotFound = QStringLiteral("Er is geen product gevonden met gescande barcode");
inline const QString kBalanceTooLow = QStringLiteral("Saldo is ontoereikend");
// A product with a negative price credits the card: it is booked with "+", never redeemed.
inline const QString kCreditingProduct = QStringLiteral("Dit product wordt bijgeschreven: kies +");
inline const QString kNotApplicable = QStringLiteral("n.v.t.");

// The scan field after a key: the code to look up once it holds exactly ten characters.
std::optional<QString> scannedProductCode(const QString &field);
// The request block before scrambling: project code, price list zero-filled to six, code.
std::string productRequestBlock(std::string_view projectCode, int priceList, std::string_view code);

// The product service's reply (KEY=value lines).
struct Product {
    int id = 0;
    QString name;
    int price = 0;            // cents; below 0 for a product that only credits
    int rewardPercentage = 0;
    int vat = 0;              // percent
};

// Pure: nothing when the upper-cased reply contains "ERROR".
std::optional<Product> readProductReply(std::string_view reply);

// The booking a scanned product leads to, and the confirmation dialog's texts.
struct ProductBooking {
    bool add = true;
    long long enteredValue = 0;
    long long reward = 0; // the booking's reward unit
    bool askPrice = false; // price 0: the price is typed on the keypad first (withTypedPrice)
    long long price = 0;
    bool crediting = false;
    int vat = 0;
};

// Steps up to the confirmation: the refusal's message, or the booking. `add` is the panel's
// direction (btnAdd down), `balance` the card's.
struct ProductDecision {
    std::optional<QString> refusal;
    ProductBooking booking;
};
ProductDecision decideProductBooking(const Product &product, bool add, long long balance);

// Price 0: the typed text without "," and "." is the price in cents; reward and entered value
// become 5 % of it, halves rounded to even. Nothing when the text is no number.
std::optional<ProductBooking> withTypedPrice(ProductBooking booking, const QString &typed);

// TfrmAutoProduct's labels.
struct ProductTexts {
    QString method;        // "Bijboeken" / "Afboeken"
    QString price;         // "Bedrag"
    QString vat;           // "BTW"
    QString rewardCaption; // "Spaartegoed" / "Afboeken van spaartegoed"
    QString reward;
    QString toPay;         // "Te betalen"
};
// Also sets the final entered value: a redemption books the reward.
ProductTexts productTexts(ProductBooking &booking, const std::function<QString(long long cents)> &money);

} // namespace projects::partners
