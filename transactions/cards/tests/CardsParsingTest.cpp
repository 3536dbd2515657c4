// The voucher list, pages and replies and the conversion and transfer forms, as pure functions:
// what the terminal sends and how it reads what comes back, malformed input included.
#include "CardsTestSupport.h"

#include <CardTransfer.h>
#include <GiftConversion.h>
#include <VoucherCode.h>
#include <VoucherList.h>
#include <VoucherReplies.h>

#include <Checksums.h>
#include <TerminalSettings.h>
#include <TokenDecoder.h>

#include <gtest/gtest.h>

#include <map>

using namespace transactions::cards;
using namespace transactions::cards::testing;

namespace {

// Base64 of raw bytes, so that a page in a chosen encoding can be fed to decodeVoucherPage.
std::string base64Of(const std::string &bytes)
{
    return QByteArray::fromStdString(bytes).toBase64().toStdString();
}

} // namespace

// A code counts as a voucher exactly when voucherNumber yields a number, and each case checks that
// both functions agree.
TEST(VoucherCode, OnlyCodesOfVouchersAreVouchers)
{
    const terminal::BarcodeHelper codec = demoCodec();
    std::string broken = voucherCodeFor(kVoucherKey, 5001);
    // Changes the character at index 3 so the code no longer matches what voucherCodeFor made, and
    // the case expects no number.
    broken[3] = broken[3] == '0' ? '1' : '0';
    // Lower-case letters must decode to the same number as upper case.
    std::string lower = voucherCodeFor(kVoucherKey, 5001, 2);
    for (char &c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    // Dropping the first character leaves 13 characters, which is refused. The third argument of
    // voucherCodeFor, called the second key digit here, changes the code but not its number 5001.
    // 9,999,999,999 must still decode.
    const struct {
        const char *what;
        std::string code;
        std::optional<long long> number;
    } cases[] = {
        {"voucher", voucherCodeFor(kVoucherKey, 5001), 5001},
        {"other second key digit", voucherCodeFor(kVoucherKey, 5001, 12), 5001},
        {"lower case", lower, 5001},
        {"largest number", voucherCodeFor(kVoucherKey, 9'999'999'999LL), 9'999'999'999LL},
        {"card barcode", *codec.encode("100001", "220100", 3, 4), std::nullopt},
        {"check fails", broken, std::nullopt},
        {"no mark", voucherCodeForText(kVoucherKey, "000000500157"), std::nullopt},
        {"number not decimal", voucherCodeForText(kVoucherKey, "00000050A156"), std::nullopt},
        {"13 characters", voucherCodeFor(kVoucherKey, 5001).substr(1), std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(voucherNumber(codec, c.code), c.number) << c.what;
        EXPECT_EQ(IsVoucherCode(codec, c.code), c.number.has_value()) << c.what;
    }
}

TEST(VoucherList, ElementsAreReadByPosition)
{
    // Each child of the root is a voucher, whatever its name. Its first child element gives the
    // page, trimmed of spaces, and its second gives the barcode; further children are ignored. A
    // voucher with one child gets an empty barcode. The XML declaration and the CRLF around the
    // root are accepted.
    const VoucherList list = parseVoucherList(
        "<?xml version=\"1.0\"?>\r\n<VOUCHERS><V><Page> cGFnZQ== </Page><Code>ABC</Code><Extra>x</Extra></V>"
        "<Other><Only>b25l</Only></Other></VOUCHERS>\r\n");
    ASSERT_EQ(list.status, VoucherList::Status::Ok);
    ASSERT_EQ(list.vouchers.size(), 2u);
    EXPECT_EQ(list.vouchers[0].page, "cGFnZQ==");
    EXPECT_EQ(list.vouchers[0].barcode, "ABC");
    EXPECT_EQ(list.vouchers[1].page, "b25l");
    EXPECT_EQ(list.vouchers[1].barcode, "");
}

TEST(VoucherList, WrongOrMalformedListsHoldNoVouchers)
{
    using Status = VoucherList::Status;
    // The root must be exactly VOUCHERS in upper case, and a well-formed other root is WrongRoot.
    // A break-off, crossed tags, a second root, an unknown entity, plain text or an empty reply
    // are Malformed. An empty VOUCHERS is Ok with no vouchers.
    const struct {
        const char *xml;
        Status status;
    } cases[] = {
        {"<VOUCHERS/>", Status::Ok},
        {"<LIST><V><A>x</A><B>y</B></V></LIST>", Status::WrongRoot},
        {"<html><body>Internal error</body></html>", Status::WrongRoot},
        {"<vouchers></vouchers>", Status::WrongRoot},
        {"<VOUCHERS><V><A>x</A><B>y</B></V>", Status::Malformed},  // breaks off
        {"<VOUCHERS><V><A>x</B></V></VOUCHERS>", Status::Malformed}, // tags crossed
        {"<VOUCHERS></VOUCHERS><VOUCHERS/>", Status::Malformed},     // two roots
        {"<VOUCHERS><V><A>&bogus;</A></V></VOUCHERS>", Status::Malformed},
        {"ERROR=5", Status::Malformed},
        {"", Status::Malformed},
    };
    for (const auto &c : cases) {
        const VoucherList list = parseVoucherList(c.xml);
        EXPECT_EQ(list.status, c.status) << c.xml;
        // Any status other than Ok must come with no vouchers, so nothing read before the failure
        // is kept.
        if (c.status != Status::Ok) {
            EXPECT_TRUE(list.vouchers.empty()) << c.xml;
        }
    }
}

TEST(VoucherList, TheScannedVoucherIsFoundByItsDecodedCode)
{
    const terminal::BarcodeHelper codec = demoCodec();
    VoucherList list;
    list.status = VoucherList::Status::Ok;
    // The third entry does not decode, so it can match nothing.
    list.vouchers = {{"one", voucherCodeFor(kVoucherKey, 5001, 1)}, {"two", voucherCodeFor(kVoucherKey, 5002, 1)},
                     {"garbage", "not a code"}};
    // The printed code and the listed one differ in their second key digit; both decode alike.
    EXPECT_EQ(matchingVoucherPage(list, codec, voucherCodeFor(kVoucherKey, 5002, 9)), "two");
    EXPECT_EQ(matchingVoucherPage(list, codec, voucherCodeFor(kVoucherKey, 5003)), std::nullopt);
    // Equal text is not enough: a scanned code that does not decode finds nothing, even though the
    // third entry holds the same text.
    EXPECT_EQ(matchingVoucherPage(list, codec, "not a code"), std::nullopt);
}

TEST(VoucherPage, PagesAreStrictBase64)
{
    // The same word as UTF-8 bytes or as Windows-1252 bytes decodes to the same text. CRLF or LF
    // breaks inside the Base64 are skipped, while any other stray character, HTML, empty input or
    // padding alone gives nothing.
    const struct {
        const char *what;
        std::string base64;
        std::optional<QString> page;
    } cases[] = {
        {"UTF-8", base64Of("<b>caf\xc3\xa9</b>"), QStringLiteral("<b>caf\u00e9</b>")},
        {"Windows-1252", base64Of("<b>caf\xe9</b>"), QStringLiteral("<b>caf\u00e9</b>")},
        {"mail-style lines", "PGI+\r\naGk8\nL2I+", QStringLiteral("<b>hi</b>")},
        {"stray character", "PGI+aGk8L2I+!", std::nullopt},
        {"HTML instead of Base64", "<p>hello</p>", std::nullopt},
        {"empty", "", std::nullopt},
        {"padding only", "====", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeVoucherPage(c.base64), c.page) << c.what;
}

TEST(VoucherPage, TheDocumentCarriesNoScript)
{
    // Script is hidden here in several ways: in upper case with attributes and a space before the
    // closing bracket; as a tag split around an empty script, so that removing the inner one
    // rebuilds "<script>four()</script>"; and as an unterminated script at the end. All of them
    // and their contents must go, while the text around them stays.
    const QString document = voucherPageDocument(
        QStringLiteral("<p>Welkom</p><script>alert('one')</script><SCRIPT type=\"x\">two()</SCRIPT >"
                       "<scr<script></script>ipt>four()</script><p>Tot ziens</p><script>three("));
    // The page goes inside a fixed HTML shell with an empty head and a zero body margin.
    EXPECT_TRUE(document.startsWith(
        QStringLiteral("<!DOCTYPE html><html><head></head><body style=\"margin:0px;\"><p>Welkom</p>")));
    EXPECT_TRUE(document.endsWith(QStringLiteral("</body></html>")));
    EXPECT_TRUE(document.contains(QStringLiteral("Tot ziens")));
    for (const char *gone : {"script", "SCRIPT", "alert", "two()", "three", "four"})
        EXPECT_FALSE(document.contains(QLatin1String(gone))) << gone;
}

TEST(VoucherPage, OnlyImagesOfTheServiceHostLoad)
{
    const struct {
        const char *url;
        bool image;
        const char *host;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:8080/images/a.png", true, "127.0.0.1:8080", true},
        {"http://127.0.0.1:8080/style.css", false, "127.0.0.1:8080", false},
        {"http://127.0.0.1:8081/images/a.png", true, "127.0.0.1:8080", false},
        {"http://203.0.113.5/track.png", true, "127.0.0.1:8080", false},
        {"https://127.0.0.1:8080/images/a.png", true, "127.0.0.1:8080", false},
        {"http://user@127.0.0.1:8080/images/a.png", true, "127.0.0.1:8080", false},
        {"file:///etc/passwd", true, "127.0.0.1:8080", false},
        {"data:image/png;base64,iVBORw0KGgo=", true, "127.0.0.1:8080", true},
        {"https://vouchers.example/a.png", true, "https://vouchers.example", true},
        {"https://vouchers.example:443/a.png", true, "https://vouchers.example", true},
        {"http://vouchers.example/a.png", true, "https://vouchers.example", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(voucherResourceAllowed(QUrl(QString::fromLatin1(c.url)), c.image, c.host), c.allowed) << c.url;
}

TEST(VoucherReplies, RedemptionResults)
{
    // A trailing CRLF is trimmed, a missing third field gives empty points or an empty time, and
    // fields after the third are dropped. Status 0 or 4, a first field other than message, or
    // fewer than two fields give nothing.
    const struct {
        const char *reply;
        int language;
        std::optional<QString> text;
    } cases[] = {
        {"message;3;250", 0, QStringLiteral("Succes! Voucher is verzilverd, 250 punten")},
        {"message;3;250\r\n", 1, QStringLiteral("Succes! Voucher has been redeemed, 250 points")},
        {"message;3", 4, QStringLiteral("Succes! Voucher has been redeemed,  points")},
        {"message;2;", 0, QStringLiteral("Fout! Voucher is niet geldig op deze locatie")},
        {"message;2", 6, QStringLiteral("Error! Voucher is not valid at this location")},
        {"message;1;12-12-2026 10:15", 0, QStringLiteral("Fout! Voucher is al gebruikt op 12-12-2026 10:15")},
        {"message;1;op;maandag", 1, QStringLiteral("Error! Voucher already used on op")},
        {"message;4;x", 0, std::nullopt},
        {"message;0;", 0, std::nullopt},
        {"result;3;250", 0, std::nullopt},
        {"message", 0, std::nullopt},
        {"", 0, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(redemptionResultText(c.reply, c.language), c.text) << c.reply;
}

TEST(VoucherReplies, ScanReasonIsTheUnscrambledTextOfInvalid)
{
    const protocol::Scrambler scrambler = demoScrambler();
    const std::string reason = scrambler.Scramble("Voucher verlopen");
    EXPECT_EQ(voucherScanReason("<?xml version=\"1.0\"?><invalid>" + reason + "</invalid>", scrambler),
              "Voucher verlopen");
    // Another root, an unclosed invalid element or plain text gives nothing rather than partial
    // text.
    EXPECT_EQ(voucherScanReason("<valid>" + reason + "</valid>", scrambler), std::nullopt);
    EXPECT_EQ(voucherScanReason("<invalid>" + reason, scrambler), std::nullopt);
    EXPECT_EQ(voucherScanReason("Voucher verlopen", scrambler), std::nullopt);
}

TEST(VoucherRequests, ParametersAreScrambled)
{
    const protocol::Scrambler s = demoScrambler();
    EXPECT_EQ(voucherListPath(s, "220100", 5001),
              "/vouchers/voucher.dll?project=" + s.Scramble("220100") + "&voucherid=" + s.Scramble("5001"));
    EXPECT_EQ(voucherScanPath(s, "220100", 5001), "/vouchers/voucherscan.dll?id=" + s.Scramble("5001")
                                                      + "&pc=" + s.Scramble("220100") + "&action=get");
    // The checksum covers the project code and the voucher number joined in the clear, here
    // "220100" followed by "5001".
    const std::string checksum = protocol::TokenChecksum("2201005001");
    // Terminal code "100000123" minus 100,000,000 sends 123.
    EXPECT_EQ(redemptionPath(s, "220100", 5001, "100000123"),
              "/vouchers/redeemvoucher.dll/redeemvoucher2?voucher=" + s.Scramble("5001") + "&t=" + s.Scramble("123")
                  + "&checksum=" + checksum);
    // A terminal code that is no number counts as 0.
    EXPECT_NE(redemptionPath(s, "220100", 5001, "SHOP00001").find("&t=" + s.Scramble("-100000000") + "&"),
              std::string::npos);
}

TEST(GiftConversion, TheBlockIsTheBookingBlockUpToField24WithDirection2)
{
    terminal::TerminalSettings s;
    s.ProjectCode = "220100";
    s.TerminalCode = "SHOP00001";
    s.rewardtype = 1;
    s.rewardpoints = 5; // would make an add reward type 8
    s.pointsperunit = 3;
    s.rewardunit = 100;
    s.requiredbalance = 7;
    s.exactreward = true;
    s.REFERRALPERCENTAGE = 12;
    s.SW_GIFTCARDVALIDDAYS = 365;
    s.CONTRIBUTION = 250;
    transactions::BookingRequest r;
    r.card.cardNumber = 100008;
    r.card.cardType = 2;
    r.card.balance = 0;
    r.card.parentCardNumber = 100001;
    r.card.masterCardLookup = true;
    r.card.giftCardTypeIndex = 1;
    r.card.companyCardIndex = 2;
    r.add = true;
    r.enteredValue = 1250;
    r.pointsInput = false;
    r.note = QStringLiteral("cadeau");
    r.bonusA = 3;

    const std::string block = conversionBlock(conversionFields(r, s));
    // The card number leads without padding, so a six-digit card gives 141 characters. The entered
    // 1250 appears as twelve zero-padded digits.
    ASSERT_EQ(block.size(), 141u);
    const std::string expected = std::string("100008") + "2" + "000000000000" + "000000001250" + std::string(32, ' ')
        + "220100" + "SHOP00001" + "1" + "00000003" + "00000100" + "000000000007" + "000000" + "2" + "000000" + "1"
        + "000000" + "0" + "0" + "1" + "1" + "0000" + "00" + "0000";
    EXPECT_EQ(block, expected);

    // The reference service reads it back as an add of the card.
    const std::optional<central::BookingBlock> read = central::parseConversionBlock(block);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->cardNumber, 100008);
    EXPECT_EQ(read->value, 1250);
    EXPECT_EQ(read->terminalCode, "SHOP00001");
    // parseBookingBlock refuses the same text, so a conversion block is not read as an ordinary
    // booking.
    EXPECT_FALSE(central::parseBookingBlock(block));

    // A longer card number takes more room; the direction moves with it.
    r.card.cardNumber = 1000012;
    const std::string longer = conversionBlock(conversionFields(r, s));
    EXPECT_EQ(longer.size(), 142u);
    // The seven-digit card is followed directly by the direction 2.
    EXPECT_EQ(longer.substr(0, 8), "10000122");
    EXPECT_EQ(central::parseConversionBlock(longer)->cardNumber, 1000012);
}

TEST(GiftConversion, RepliesAreSuccessErrorOrNeither)
{
    using Kind = ConversionReply::Kind;
    // Replies are trimmed and their prefix is matched in any case. SUCCESS needs an "=", but ERROR
    // does not. errorText is the text after "=", as "down" from "Error: database=down".
    const struct {
        const char *reply;
        Kind kind;
        const char *error;
    } cases[] = {
        {"SUCCESS=1250", Kind::Success, ""},       {"success=0\r\n", Kind::Success, ""},
        {" SUCCESS=5 ", Kind::Success, ""},        {"ERROR=700\r\n", Kind::Error, "700"},
        {"Error: database=down", Kind::Error, "down"}, {"ERROR", Kind::Error, ""},
        {"OK", Kind::Other, ""},                   {"", Kind::Other, ""},
        {"SUCCESS", Kind::Other, ""},
    };
    for (const auto &c : cases) {
        const ConversionReply read = readConversionReply(c.reply);
        EXPECT_EQ(read.kind, c.kind) << c.reply;
        EXPECT_EQ(read.errorText, c.error) << c.reply;
    }
    // 1234 over 100 times 1 is 12, and 99 gives 0 because the remainder is dropped. A second
    // argument of 0 returns the first argument unchanged, whatever the third.
    EXPECT_EQ(conversionChipValue(1234, 100, 1), 12);
    EXPECT_EQ(conversionChipValue(99, 100, 1), 0);
    EXPECT_EQ(conversionChipValue(1234, 0, 5), 1234);
}

TEST(CardTransfer, HeadersAreScrambledButTheChecksum)
{
    const protocol::Scrambler s = demoScrambler();
    TransferRequest request{"330001", "330004", "220300", "SHOP00003", "1", "Demo Chipshop", std::nullopt};
    // Splits each header at its first ": ", unscrambles the name, and unscrambles the value unless
    // the name is checksum.
    const auto read = [&s](const std::vector<std::string> &headers) {
        std::map<std::string, std::string> fields;
        for (const std::string &header : headers) {
            const std::size_t colon = header.find(": ");
            const std::string name = s.Unscramble(header.substr(0, colon));
            const std::string value = header.substr(colon + 2);
            fields[name] = name == "checksum" ? value : s.Unscramble(value);
        }
        return fields;
    };
    std::map<std::string, std::string> fields = read(transferHeaders(request, s));
    // The checksum covers old card, new card, project, terminal and organisation joined, without
    // conversionType.
    EXPECT_EQ(fields, (std::map<std::string, std::string>{
                          {"oldCard", "330001"},
                          {"newCard", "330004"},
                          {"project", "220300"},
                          {"terminal", "SHOP00003"},
                          {"conversionType", "1"},
                          {"org", "Demo Chipshop"},
                          {"checksum", protocol::BlockChecksum("330001330004220300SHOP00003Demo Chipshop")},
                      }));
    // A balance header appears only once a balance is set.
    request.balance = "75";
    request.conversionType = "2";
    fields = read(transferHeaders(request, s));
    EXPECT_EQ(fields["balance"], "75");
    EXPECT_EQ(fields["conversionType"], "2");
}

TEST(CardTransfer, ResultTexts)
{
    const QString failed = QStringLiteral("Conversie mislukt! ");
    // chipTransferResult gives a Dutch sentence for codes 8, 10 and 12 after the failure prefix
    // and CRLF, and only the prefix and CRLF for any other reply that is not ok.
    // partnerTransferResult puts the trimmed reply itself after the prefix. Only lower-case ok
    // succeeds, with or without CRLF.
    const struct {
        const char *reply;
        QString chip;
        QString partner;
    } cases[] = {
        {"ok", QStringLiteral("Conversie is uitgevoerd!"), QStringLiteral("Conversie is uitgevoerd!")},
        {"ok\r\n", QStringLiteral("Conversie is uitgevoerd!"), QStringLiteral("Conversie is uitgevoerd!")},
        {"ERROR=8", failed + QStringLiteral("\r\nNieuwe barcodepas is reeds gekoppeld."), failed + QStringLiteral("ERROR=8")},
        {"ERROR=10", failed + QStringLiteral("\r\nChipkaart is al geconverteerd of niet gevonden."), failed + QStringLiteral("ERROR=10")},
        {"ERROR=12", failed + QStringLiteral("\r\nNieuwe pas is niet in database geregistreerd."), failed + QStringLiteral("ERROR=12")},
        {"ERROR=99", failed + QStringLiteral("\r\n"), failed + QStringLiteral("ERROR=99")},
        {"ERROR=x", failed + QStringLiteral("\r\n"), failed + QStringLiteral("ERROR=x")},
        {"Pas geblokkeerd.", failed + QStringLiteral("\r\n"), failed + QStringLiteral("Pas geblokkeerd.")},
        {"", failed + QStringLiteral("\r\n"), failed},
        {"OK", failed + QStringLiteral("\r\n"), failed + QStringLiteral("OK")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(chipTransferResult(c.reply), c.chip) << c.reply;
        EXPECT_EQ(partnerTransferResult(c.reply), c.partner) << c.reply;
    }
}
