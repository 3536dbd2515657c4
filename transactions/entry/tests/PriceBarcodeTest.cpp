/*
 * Checks the price barcode helpers: parsing the setting, reading a price by pattern or by a
 * project's own layout, deciding when barcode entry starts, and what BarcodeKeyReader makes of key
 * events. Each case builds its project with projectDeviations from a code and optional numbers, so
 * the result rests on that project's deviations and on the project's key translation.
 */
#include "PriceBarcode.h"

#include <ProjectDeviations.h>

#include <gtest/gtest.h>

#include <string>

namespace transactions {
namespace {

TEST(PriceBarcode, PatternReadsLengthStartCountAndKeypad)
{
    const auto p = PriceBarcodePattern::parse(QStringLiteral("13;8;5;1"));
    EXPECT_TRUE(p.valid);
    EXPECT_EQ(p.length, 13);
    EXPECT_EQ(p.start, 8);
    EXPECT_EQ(p.count, 5);
    EXPECT_TRUE(p.keypadKept);
    EXPECT_FALSE(PriceBarcodePattern::parse(QStringLiteral("13;8;5")).keypadKept);
    EXPECT_FALSE(PriceBarcodePattern::parse(QStringLiteral("13;8")).valid);
    EXPECT_FALSE(PriceBarcodePattern::parse(QString()).valid);
}

TEST(PriceBarcode, PriceFromPatternOrProjectLayout)
{
    struct Case {
        const char *setting;
        const char *project;
        int organisation;
        const char *barcode;
        int price;
    };
    // Empty settings parse to an invalid pattern, which sends those cases to the project's own
    // length, start and count.
    const Case cases[] = {
        {"13;8;5", "220100", 0, "2000000012345", 1234},  // the 5 characters from position 8
        {"13;8;5", "220100", 0, "200000001234", 0},      // wrong length
        {"13;8;5", "220100", 0, "20000000ABCDE", 0},     // not a number
        {"13;8;5", "220100", 0, "2000000000005", 0},     // zero is no price
        {"", "650101", 3, "2123456001990", 199},          // organisation 3: position 8 of 13
        {"", "650101", 1, "2123456001990", 0},            // other organisations have no layout
        {"", "650104", 0, "1234567890100250", 250},       // position 12 of 16
        {"", "650104", 0, "123456789010025", 0},
        {"16;1;3", "650104", 0, "1234567890100250", 123}, // a pattern wins over the project's layout
    };
    for (const Case &c : cases) {
        const auto pattern = PriceBarcodePattern::parse(QString::fromLatin1(c.setting));
        EXPECT_EQ(priceFromBarcode(QString::fromLatin1(c.barcode), pattern,
                                   projectDeviations(c.project, c.organisation)),
                  c.price)
            << c.setting << " " << c.project << " " << c.barcode;
    }
}

TEST(PriceBarcode, EntryStartsWithASettingOrTheProjectsOwnScanner)
{
    EXPECT_TRUE(barcodeEntryStarts(QStringLiteral("13;8;5"), projectDeviations("220100")));
    EXPECT_FALSE(barcodeEntryStarts(QString(), projectDeviations("220100")));
    EXPECT_TRUE(barcodeEntryStarts(QString(), projectDeviations("650104")));
    EXPECT_TRUE(barcodeEntryStarts(QString(), projectDeviations("650101", 3)));
    // The same project code answers differently with different further arguments, so barcode entry
    // depends on deviations built from all of them.
    EXPECT_TRUE(barcodeEntryStarts(QString(), projectDeviations("650101", 4, 7)));
    EXPECT_FALSE(barcodeEntryStarts(QString(), projectDeviations("650101", 4, 5)));
}

std::string typed(BarcodeKeyReader &reader, const std::u16string &characters)
{
    std::string out;
    for (char16_t c : characters)
        if (const auto ch = reader.read(BarcodeKeyReader::Key::Character, c))
            out += char(ch->unicode());
    return out;
}

TEST(PriceBarcode, BelgianKeyboardRowBecomesDigitsOnSixtyFiveSeries)
{
    // This is a keyboard's unshifted top row plus Q. The 650110 project translates it to digits
    // and A. Elsewhere only Q survives, because the accented and punctuation characters are
    // neither digits, capitals nor a to f.
    const std::u16string belgianRow = u"\u00e0&\u00e9\"'(\u00a7\u00e8!\u00e7Q";
    BarcodeKeyReader series65(devices::input::KeyTranslator("650110", 0, 0));
    EXPECT_EQ(typed(series65, belgianRow), "0123456789A");

    BarcodeKeyReader other(devices::input::KeyTranslator("220100", 0, 0));
    EXPECT_EQ(typed(other, belgianRow), "Q");
    EXPECT_EQ(typed(other, u"12abcfgZ"), "12abcfZ"); // codes 97..102 pass as characters
}

TEST(PriceBarcode, ShiftAltAndLettersDroppedWhereTheProjectSaysSo)
{
    using Key = BarcodeKeyReader::Key;
    BarcodeKeyReader reader(devices::input::KeyTranslator("650104", 0, 0));
    // Shift and Alt never yield a character themselves. After Alt the next key is swallowed, and
    // the key after that reads normally.
    EXPECT_FALSE(reader.read(Key::Shift, 0));
    EXPECT_EQ(reader.read(Key::Character, '1'), QChar(u'1'));
    EXPECT_FALSE(reader.read(Key::Alt, 0));
    EXPECT_FALSE(reader.read(Key::Character, '2')); // the key after Alt
    EXPECT_EQ(reader.read(Key::Character, '3'), QChar(u'3'));

    BarcodeKeyReader digitsOnly(devices::input::KeyTranslator("650101", 4, 6));
    // With these arguments capitals are dropped while the accented e still translates to 2.
    EXPECT_EQ(typed(digitsOnly, u"12AB\u00e93"), "1223");
}

} // namespace
} // namespace transactions
