// The partners' pure rules: the till's packet check, the deposit code, the messaging gate, the
// vehicle reply and the product booking.
#include <DepositCode.h>
#include <KolibriRules.h>
#include <ProductScan.h>
#include <ProfXPacket.h>
#include <ProfXTexts.h>
#include <VehicleData.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace projects::partners;

namespace {

// Type 2, digits 0,0,0,1,2,3,4,5: 12345.
std::string goodPacket()
{
    return makeProfXPacket(ProfXType::Add, 12345);
}

// Changes one byte and, when asked, mends the checksum so that only the byte's own rule breaks.
std::string withByte(std::size_t index, unsigned char value, bool mendChecksum = true)
{
    std::string p = goodPacket();
    p[index] = char(value);
    // Byte 14 is the XOR of bytes 1 to 13. Recomputing it after the change leaves only the changed
    // byte's own rule broken. Without this, every altered packet would also fail its checksum.
    if (mendChecksum) {
        unsigned char sum = 0;
        for (std::size_t i = 1; i < 14; ++i)
            sum ^= static_cast<unsigned char>(p[i]);
        p[14] = char(sum);
    }
    return p;
}

} // namespace

TEST(ProfXPacket, ReadsTheAmountOfAGoodPacket)
{
    const std::string bytes = goodPacket();
    // Bytes 0 and 1 are the type and the marker, bytes 2 to 9 are the amount digits as raw values
    // 0 to 9, bytes 10 to 13 are zero, and byte 15 is the trailer. The zeros drop out of the XOR,
    // leaving the marker and the nonzero digits.
    const unsigned char expected[16] = {2, 1, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0, 0, 1 ^ 1 ^ 2 ^ 3 ^ 4 ^ 5, 3};
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char *>(expected), 16));
    const auto packet = readProfXPacket(bytes);
    ASSERT_TRUE(std::holds_alternative<ProfXPacket>(packet));
    EXPECT_EQ(std::get<ProfXPacket>(packet).amount, 12345);
    EXPECT_EQ(std::get<ProfXPacket>(packet).type, ProfXType::Add);
    // 99999999 fills all eight digit bytes with 9, the largest amount a packet can carry.
    const auto largest = readProfXPacket(makeProfXPacket(ProfXType::Subtract, 99999999));
    EXPECT_EQ(std::get<ProfXPacket>(largest).amount, 99999999);
    EXPECT_EQ(std::get<ProfXPacket>(largest).type, ProfXType::Subtract);
}

TEST(ProfXPacket, EachByteRuleDropsThePacket)
{
    struct Case {
        const char *what;
        std::string bytes;
        PacketFault fault;
    };
    // Byte 12 carries no meaning and the checksum is not mended. The flip therefore fails only
    // because the checksum covers every byte from 1 to 13.
    std::string flipped12 = goodPacket();
    flipped12[12] = char(flipped12[12] ^ 0x10);
    // Each case breaks one rule, so the reported fault must be that rule's. The 15- and 17-byte
    // cases show the length must be exactly 16. '5' as a character is not a digit value, and 10 is
    // one past the largest digit.
    const Case cases[] = {
        {"empty", std::string(), PacketFault::Length},
        {"15 bytes", goodPacket().substr(0, 15), PacketFault::Length},
        {"17 bytes", goodPacket() + '\x03', PacketFault::Length},
        {"type 0", withByte(0, 0), PacketFault::Type},
        {"type 1", withByte(0, 1), PacketFault::Type},
        {"type 5", withByte(0, 5), PacketFault::Type},
        {"byte 1 is 0", withByte(1, 0), PacketFault::Marker},
        {"byte 1 is 3", withByte(1, 3), PacketFault::Marker},
        {"byte 15 is 0", withByte(15, 0), PacketFault::Trailer},
        {"checksum off by one", withByte(14, goodPacket()[14] + 1, false), PacketFault::Checksum},
        {"bit flipped in byte 12", flipped12, PacketFault::Checksum},
        {"amount byte is '5' as a character", withByte(9, '5'), PacketFault::Digit},
        {"amount byte is 10", withByte(2, 10), PacketFault::Digit},
    };
    for (const Case &c : cases) {
        const auto packet = readProfXPacket(c.bytes);
        ASSERT_TRUE(std::holds_alternative<PacketFault>(packet)) << c.what;
        EXPECT_EQ(std::get<PacketFault>(packet), c.fault) << c.what;
    }
    // Bytes 10 to 13 mean nothing but the checksum covers them.
    EXPECT_TRUE(std::holds_alternative<ProfXPacket>(readProfXPacket(withByte(11, 0xAB))));
    // Type 4 passes while 0, 1 and 5 are refused, so the accepted types here lie between 2 and 4.
    EXPECT_TRUE(std::holds_alternative<ProfXPacket>(readProfXPacket(withByte(0, 4))));
}

TEST(ProfXTexts, EntryTextByEntryMode)
{
    // With a cents entry the amount shows two decimals after a comma, padded so that 7 reads 0,07.
    // Without it, the bare number is shown.
    EXPECT_EQ(profXEntryText(12345, true), QStringLiteral("123,45"));
    EXPECT_EQ(profXEntryText(12345, false), QStringLiteral("12345"));
    EXPECT_EQ(profXEntryText(7, true), QStringLiteral("0,07"));
    // The first argument picks the text's language: 0 yields the Dutch sentence and 4 the English
    // one. The amount text is inserted as given.
    EXPECT_EQ(profXReceivedText(0, QStringLiteral("\u20ac 2,50")),
              QStringLiteral("Ontvangen waarde: \u20ac 2,50, wacht op scannen barcode"));
    EXPECT_EQ(profXReceivedText(4, QStringLiteral("250")), QStringLiteral("Received amount: 250, waiting for scanning barcode"));
}

TEST(DepositCode, CutAndCardNumber)
{
    struct Case {
        const char *code;
        const char *cut;
        const char *cardNumber;
    };
    const Case cases[] = {
        {"90123456781000420099", "0123456781000420", "000420"}, // 20 characters: 2 to 17
        {"12345678901234567", "2345678901234567", "234567"},     // 17: one dropped at each end
        {"1234567890654321", "1234567890654321", "654321"},      // 16: unchanged
        {"12345678901", "12345678901", "1"},                     // short codes stay as they are
        {"", "", ""},
    };
    for (const Case &c : cases) {
        const QString cut = cutDepositCode(QString::fromLatin1(c.code));
        EXPECT_EQ(cut, QString::fromLatin1(c.cut)) << c.code;
        EXPECT_EQ(depositCardNumber(cut), QString::fromLatin1(c.cardNumber)) << c.code;
    }
    // The check is a case-sensitive prefix: only lowercase "ok:" counts, and "OK:120" does not.
    EXPECT_TRUE(depositReplyOk(QStringLiteral("ok:120")));
    EXPECT_FALSE(depositReplyOk(QStringLiteral("OK:120")));
    EXPECT_FALSE(depositReplyOk(QStringLiteral("error")));
}

TEST(KolibriGate, AddNeedsANumberRedeemingAlsoAReference)
{
    struct Case {
        bool add;
        KolibriFields fields;
        std::optional<QString> refusal;
    };
    const QString head = QStringLiteral("De volgende velden zijn verplicht bij verzilveren:");
    // Adding needs a mobile or a phone number, either one. Redeeming also needs a reference, and a
    // blank one counts as missing. The refusal gives the head, then each missing field on its own
    // CRLF line, in the order reference then number. "06" passes, so the number's length is not
    // checked.
    const Case cases[] = {
        {true, {QStringLiteral("0612345678"), {}, {}}, std::nullopt},
        {true, {{}, QStringLiteral("0201234567"), {}}, std::nullopt},
        {true, {}, QStringLiteral("Mobiel nummer invoeren a.u.b.")},
        {false, {}, head + QStringLiteral("\r\nReferentie\r\nTelefoonnummer of mobiel nummer")},
        {false, {QStringLiteral("06"), {}, QStringLiteral("   ")}, head + QStringLiteral("\r\nReferentie")},
        {false, {{}, {}, QStringLiteral("R1")}, head + QStringLiteral("\r\nTelefoonnummer of mobiel nummer")},
        {false, {{}, QStringLiteral("020"), QStringLiteral("R1")}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kolibriRefusal(c.add, c.fields), c.refusal);
}

TEST(VehicleData, PlateAndRequestBlock)
{
    EXPECT_EQ(vehiclePlate(QStringLiteral("ab-12-CD")), "12CD");
    EXPECT_EQ(vehiclePlate(QStringLiteral("AB-12-CD")), "AB12CD");
    EXPECT_EQ(vehiclePlate(QStringLiteral("\u00c9X 9")), "X9");
    EXPECT_EQ(vehicleRequestBlock("220100", 42, "AB12CD"), "220100000042AB12CD");
    EXPECT_EQ(vehicleRequestBlock("220100", 12345678, "X"), "22010012345678X");
}

TEST(VehicleData, ReplyFieldsGoToTheirExtraFields)
{
    const VehicleReply r = readVehicleReply("kenteken=AB12CD|;APK vervaldatum=01-03-2027|;Uitvoering=1.6 Comfort|;"
                                            "Transmissie=Handgeschakeld|;Kleur=Blauw|;Bouwjaar=2018|;prijs=24500|;"
                                            "inruilwaarde=9800|;CO2=118|;onbekend=x");
    ASSERT_EQ(r.kind, VehicleReply::Kind::Data);
    const auto &x = r.fields.extras;
    EXPECT_EQ(x[0], QString()); // the plate stays as typed
    EXPECT_EQ(x[1], QStringLiteral("01-03-2027"));
    EXPECT_EQ(x[2], QString());
    EXPECT_EQ(x[3], QString());
    EXPECT_EQ(x[4], QStringLiteral("1.6 Comfort"));
    EXPECT_EQ(x[5], QStringLiteral("Handgeschakeld"));
    EXPECT_EQ(x[6], QStringLiteral("Blauw"));
    EXPECT_EQ(x[7], QStringLiteral("2018"));
    EXPECT_EQ(r.fields.price, QStringLiteral("24500"));
    EXPECT_EQ(r.fields.exchangePrice, QStringLiteral("9800"));
    EXPECT_EQ(r.fields.co2, QStringLiteral("118"));
}

TEST(VehicleData, RefusalsAndPendingReplies)
{
    struct Case {
        const char *reply;
        VehicleReply::Kind kind;
        bool invalidPlate;
    };
    const Case cases[] = {
        {"kenteken=AB12CD", VehicleReply::Kind::Pending, false},
        {"KENTEKEN=AB12CD bezig", VehicleReply::Kind::Pending, false},
        {"Kenteken ONGELDIG", VehicleReply::Kind::Refused, true},
        {"Geen gegevens", VehicleReply::Kind::Refused, false},
        {"", VehicleReply::Kind::Refused, false},
    };
    for (const Case &c : cases) {
        const VehicleReply r = readVehicleReply(c.reply);
        EXPECT_EQ(r.kind, c.kind) << c.reply;
        EXPECT_EQ(r.invalidPlate, c.invalidPlate) << c.reply;
    }
    EXPECT_EQ(readVehicleReply("Geen gegevens").text, QStringLiteral("Geen gegevens"));
    EXPECT_EQ(vehicleTick(1, QStringLiteral("AB-12")), VehicleTick::Ask);
    EXPECT_EQ(vehicleTick(20, QStringLiteral("AB-12")), VehicleTick::Ask);
    EXPECT_EQ(vehicleTick(21, QStringLiteral("AB-12")), VehicleTick::GiveUp);
    EXPECT_EQ(vehicleTick(1, QStringLiteral("AB12")), VehicleTick::InvalidPlate);
}

TEST(ProductScan, CodeAndReply)
{
    // Only a code of exactly ten characters after trimming is taken: nine and eleven are both
    // refused, and the spaces around the ten are dropped.
    EXPECT_FALSE(scannedProductCode(QStringLiteral("123456789")));
    EXPECT_EQ(scannedProductCode(QStringLiteral(" 1234567890 ")), QStringLiteral("1234567890"));
    EXPECT_FALSE(scannedProductCode(QStringLiteral("12345678901")));
    // The block is built like the vehicle block: project code, customer id zero-filled to six,
    // then the product code.
    EXPECT_EQ(productRequestBlock("130128", 7, "1234567890"), "1301280000071234567890");

    // The reply is CRLF-separated name=value lines. An "Error=" reply yields no product.
    const auto p = readProductReply("ID=17\r\nname=Wasbeurt\r\ndescription=x\r\nprice=1500\r\nrewardpercentage=4\r\nvat=21\r\n");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id, 17);
    EXPECT_EQ(p->name, QStringLiteral("Wasbeurt"));
    EXPECT_EQ(p->price, 1500);
    EXPECT_EQ(p->rewardPercentage, 4);
    EXPECT_EQ(p->vat, 21);
    EXPECT_FALSE(readProductReply("Error=product unknown"));
}

TEST(ProductScan, BookingByPriceAndDirection)
{
    const auto money = [](long long cents) { return QStringLiteral("%1c").arg(cents); };
    struct Case {
        const char *what;
        int price;
        int percentage;
        bool add;
        long long balance;
        std::optional<QString> refusal;
        long long entered; // after the confirmation's texts
        long long reward;
        const char *priceText;
        const char *toPay;
    };
    // A negative price credits. Adding books its size, 500, as both value and reward, with
    // "n.v.t." as texts; subtracting it is refused. Adding a priced product earns the percentage
    // times 100, so 4 gives 400. Redeeming books the reward as the entered value and needs a
    // balance of at least that much: 399 fails, 400 passes. The amount to pay drops by it: 1500 −
    // 400 = 1100.
    const Case cases[] = {
        {"crediting product, add", -500, 0, true, 0, std::nullopt, 500, 500, "n.v.t.", "n.v.t."},
        {"crediting product, subtract", -500, 0, false, 99999, kCreditingProduct, 0, 0, "", ""},
        {"priced product, add: percentage times 100", 1500, 4, true, 0, std::nullopt, 1500, 400, "1500c", "1500c"},
        {"priced product, redeem: the reward is booked", 1500, 4, false, 400, std::nullopt, 400, 400, "1500c", "1100c"},
        {"priced product, redeem above the balance", 1500, 4, false, 399, kBalanceTooLow, 0, 0, "", ""},
    };
    for (const Case &c : cases) {
        ProductDecision d = decideProductBooking({1, QStringLiteral("P"), c.price, c.percentage, 21}, c.add, c.balance);
        EXPECT_EQ(d.refusal, c.refusal) << c.what;
        if (d.refusal)
            continue;
        const ProductTexts t = productTexts(d.booking, money);
        EXPECT_EQ(d.booking.enteredValue, c.entered) << c.what;
        EXPECT_EQ(d.booking.reward, c.reward) << c.what;
        EXPECT_EQ(t.price, QString::fromLatin1(c.priceText)) << c.what;
        EXPECT_EQ(t.toPay, QString::fromLatin1(c.toPay)) << c.what;
        // VAT 21 shows as "21 %" in every case that is booked.
        EXPECT_EQ(t.vat, QStringLiteral("21 %")) << c.what;
    }
}

TEST(ProductScan, TypedPriceEarnsFivePercentHalvesToEven)
{
    // Price 0 makes the dialog ask for the price. Until a price is typed, the reward is the bare
    // percentage.
    ProductDecision d = decideProductBooking({1, QStringLiteral("P"), 0, 3, 21}, true, 0);
    ASSERT_TRUE(d.booking.askPrice);
    EXPECT_EQ(d.booking.reward, 3); // price 0: the percentage as it is
    struct Case {
        const char *typed;
        long long price;
        long long reward;
    };
    // A typed price earns five percent, with halves rounded to even: 1250 gives 62.5 → 62, 1270
    // gives 63.5 → 64, 30 gives 1.5 → 2, 10 gives 0.5 → 0. Comma and point both serve as the
    // decimal mark. "1.234,00" reads as 123400, its point taken as a thousands separator.
    const Case cases[] = {{"12,50", 1250, 62}, {"12.70", 1270, 64}, {"0,30", 30, 2}, {"0,10", 10, 0}, {"1.234,00", 123400, 6170}};
    for (const Case &c : cases) {
        const auto b = withTypedPrice(d.booking, QString::fromLatin1(c.typed));
        ASSERT_TRUE(b) << c.typed;
        EXPECT_EQ(b->price, c.price) << c.typed;
        EXPECT_EQ(b->reward, c.reward) << c.typed;
        // The entered value follows the reward, not the typed price.
        EXPECT_EQ(b->enteredValue, c.reward) << c.typed;
    }
    // A letter anywhere in the typed price refuses it.
    EXPECT_FALSE(withTypedPrice(d.booking, QStringLiteral("12a")));
}
