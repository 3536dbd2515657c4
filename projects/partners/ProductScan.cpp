/*
 * Turns a scanned product code into a booking. The code is checked, the request block is built,
 * and the reply is read into a Product. decideProductBooking then gives a refusal or a booking,
 * which withTypedPrice completes for a zero price. productTexts labels the booking for the
 * confirmation dialog and, for a redemption, fixes the entered value, so it runs last.
 */
#include "ProductScan.h"

#include <ReplyList.h>

#include <cstdlib>

namespace projects::partners {
namespace {

constexpr int kPriceListDigits = 6;
constexpr int kTypedPriceRewardPercent = 5;
constexpr protocol::IntRange kCents{-100000000, 100000000};
constexpr protocol::IntRange kPercent{0, 1000};

// value × percent / 100, halves to the even neighbour.
long long percentHalfEven(long long value, int percent)
{
    const long long scaled = value * percent;
    long long whole = scaled / 100;
    const long long rest = scaled % 100;
    // For example, 1250 cents at 5 % scales to 6250: whole 62, rest 50, and 62 is even, so it
    // stays 62. 1270 scales to 6350: rest 50 on an odd 63, so the result is 64.
    if (rest > 50 || (rest == 50 && whole % 2 != 0))
        ++whole;
    return whole;
}

} // namespace

std::optional<QString> scannedProductCode(const QString &field)
{
    const QString code = field.trimmed();
    if (code.size() != kProductCodeLength)
        return std::nullopt;
    return code;
}

std::string productRequestBlock(std::string_view projectCode, int priceList, std::string_view code)
{
    std::string list = std::to_string(priceList);
    if (list.size() < kPriceListDigits)
        list.insert(0, kPriceListDigits - list.size(), '0');
    return std::string(projectCode) + list + std::string(code);
}

std::optional<Product> readProductReply(std::string_view reply)
{
    const QString text = QString::fromLatin1(reply.data(), qsizetype(reply.size()));
    // The word "error" anywhere in the reply, in any letter case, rejects it before parsing.
    if (text.toUpper().contains(QStringLiteral("ERROR")))
        return std::nullopt;
    const protocol::ReplyList r = protocol::ParseReply(reply);
    Product p;
    p.id = r.integer("ID", 0);
    p.name = QString::fromLatin1(r.value("name"));
    p.price = r.integer("price", 0, kCents);
    p.rewardPercentage = r.integer("rewardpercentage", 0, kPercent);
    p.vat = r.integer("vat", 0, kPercent);
    return p;
}

ProductDecision decideProductBooking(const Product &product, bool add, long long balance)
{
    ProductDecision d;
    ProductBooking &b = d.booking;
    b.add = add;
    b.price = product.price;
    b.vat = product.vat;
    if (product.price < 0) {
        if (!add) {
            d.refusal = kCreditingProduct;
            return d;
        }
        b.crediting = true;
        // A price of -500 books 500 as both the entered value and the reward.
        b.enteredValue = -static_cast<long long>(product.price);
        b.reward = b.enteredValue;
    } else {
        b.enteredValue = product.price;
        // A positive price gives a reward of rewardPercentage × 100, so 3 becomes 300. A zero
        // price keeps rewardPercentage as it is until withTypedPrice replaces it.
        b.reward = product.price > 0 ? static_cast<long long>(product.rewardPercentage) * 100 : product.rewardPercentage;
    }
    // Only a redemption checks the balance, and it checks against the reward.
    if (!add && balance < b.reward) {
        d.refusal = kBalanceTooLow;
        return d;
    }
    b.askPrice = product.price == 0;
    return d;
}

std::optional<ProductBooking> withTypedPrice(ProductBooking booking, const QString &typed)
{
    QString digits = typed;
    // "12,50" and "12.50" both become 1250 cents. Text that readInt does not accept within 0 to
    // 100,000,000 yields nothing.
    digits.remove(u',').remove(u'.');
    const auto cents = protocol::readInt(digits.toStdString(), {0, kCents.max});
    if (!cents)
        return std::nullopt;
    booking.askPrice = false;
    booking.price = *cents;
    booking.reward = percentHalfEven(*cents, kTypedPriceRewardPercent);
    booking.enteredValue = booking.reward;
    return booking;
}

ProductTexts productTexts(ProductBooking &b, const std::function<QString(long long cents)> &money)
{
    ProductTexts t;
    t.price = b.crediting ? kNotApplicable : money(b.price);
    t.vat = QString::number(b.vat) + QStringLiteral(" %");
    t.reward = money(b.reward);
    if (b.add) {
        t.method = QStringLiteral("Bijboeken");
        t.rewardCaption = QStringLiteral("Spaartegoed");
        t.toPay = b.crediting ? kNotApplicable : money(b.price);
    } else {
        t.method = QStringLiteral("Afboeken");
        t.rewardCaption = QStringLiteral("Afboeken van spaartegoed");
        // A redemption with price 1000 and reward 300 leaves 700 to pay.
        t.toPay = money(b.price - b.reward);
        b.enteredValue = b.reward;
    }
    return t;
}

} // namespace projects::partners
