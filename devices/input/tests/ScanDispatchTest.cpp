// What a collected code leads to, by project, length and what the barcode codec reads in it.
#include "TestBarcodes.h"

#include <ScanDispatch.h>

#include <gtest/gtest.h>

using namespace devices::input;
using Kind = ScanAction::Kind;
using terminal::BarcodeHelper;
using terminal::CardLookupRequest;

namespace {

// One codec shared by all cases; barcode() wraps testBarcode to make a project's card barcode as a
// QString.
const BarcodeHelper &kBarcodes = terminal::testing::testBarcodes();
// The card code every lookup by card number is expected to carry.
constexpr char kNoCode[] = "0000000000";

QString barcode(const char *card, const char *project)
{
    return QString::fromStdString(terminal::testing::testBarcode(card, project));
}

// Accepts the codes that begin with "V".
class VouchersStartingWithV final : public VoucherHandling {
public:
    bool isVoucher(const QString &code) const override { return code.startsWith(u'V'); }
};

// Builds an expected LookupCard in the same shape dispatchScan returns, so whole actions compare
// with operator==.
ScanAction lookup(std::string project, std::string card, std::string code)
{
    return {.kind = Kind::LookupCard, .lookup = CardLookupRequest{std::move(project), std::move(card), std::move(code)}};
}

struct DispatchCase {
    const char *what;
    std::string project;
    QString code;
    ScanAction expected;
};

TEST(ScanDispatch, ByProjectAndLength)
{
    // Barcodes of projects with different rules: decoded (220100), barcode as card number
    // (131016), 65 series, zpw (120629), and 140110.
    const QString own = barcode("4711", "220100");
    const QString depositCard = barcode("42", "131016");
    const QString series65 = barcode("42", "650001");
    const QString zpwProject = barcode("42", "120629");
    const QString project140110 = barcode("123", "140110");
    const VoucherHandling noVouchers;
    // Decoded card numbers are zero-filled to six digits (4711 gives 004711, 123 gives 000123).
    // Lookups by code carry "000000" as card number, and lookups by number carry kNoCode. zpw and
    // 16-character codes outside their projects, and a V-code with the base handler, end as
    // Ignore.
    const std::vector<DispatchCase> cases = {
        {"nine characters", "220100", QStringLiteral("123456789"), {.kind = Kind::TooShort}},
        {"ten characters are card data", "220100", QStringLiteral("2201000001"),
         {.kind = Kind::CardDataReceived, .code = QStringLiteral("2201000001")}},
        {"130131: the last six of ten", "130131", QStringLiteral("9988123456"), lookup("130131", "123456", kNoCode)},
        {"140110: twelve characters ignored", "140110", QStringLiteral("123456789012"), {.kind = Kind::Ignore}},
        {"140110: its fourteen-character barcode", "140110", project140110, lookup("140110", "000123", kNoCode)},
        {"eleven characters of no card", "220100", QStringLiteral("12345678901"), {.kind = Kind::Ignore}},
        {"own barcode: the decoded number", "220100", own, lookup("220100", "004711", kNoCode)},
        {"131016: the barcode is the card number", "131016", depositCard,
         lookup("131016", depositCard.toStdString(), kNoCode)},
        {"131016: a deposit card code of 16", "131016", QStringLiteral("3100000001234567"),
         lookup("131016", "3100000001234567", kNoCode)},
        {"131016: a deposit card code of 20", "131016", QStringLiteral("X31000000012345678YZ"),
         lookup("131016", "X31000000012345678YZ", kNoCode)},
        {"131016: 17 characters are no deposit code", "131016", QStringLiteral("31000000012345678"),
         {.kind = Kind::Ignore}},
        {"16 characters elsewhere are no card", "220100", QStringLiteral("3100000001234567"), {.kind = Kind::Ignore}},
        {"65-series: the barcode is the card code", "650001", series65,
         lookup("650001", "000000", series65.toStdString())},
        {"120629: the barcode is the card code", "120629", zpwProject,
         lookup("120629", "000000", zpwProject.toStdString())},
        {"120629: a zpw code", "120629", QStringLiteral("123456zpw54321x"), lookup("120629", "54321", kNoCode)},
        {"120629: zpw in capitals", "120629", QStringLiteral("123456ZPW54321x"), lookup("120629", "54321", kNoCode)},
        {"zpw elsewhere is no card", "220100", QStringLiteral("123456zpw54321x"), {.kind = Kind::Ignore}},
        {"a voucher code without voucher handling", "220100", QStringLiteral("V123456789ABCD"), {.kind = Kind::Ignore}},
    };
    for (const DispatchCase &c : cases)
        EXPECT_EQ(dispatchScan(c.code, {c.project, 1}, kBarcodes, noVouchers), c.expected) << c.what;
}

TEST(ScanDispatch, VoucherCodesGoToVoucherHandling)
{
    const VouchersStartingWithV vouchers;
    const QString code = QStringLiteral("V123456789ABCD");
    // A V-code of 14 characters that is no barcode of the project becomes a Voucher carrying the
    // code unchanged.
    EXPECT_EQ(dispatchScan(code, {"220100", 1}, kBarcodes, vouchers), (ScanAction{.kind = Kind::Voucher, .code = code}));
    // A card barcode of the project is a card before it is a voucher; ten characters are card data.
    const QString own = barcode("4711", "220100");
    EXPECT_EQ(dispatchScan(own, {"220100", 1}, kBarcodes, vouchers).kind, Kind::LookupCard);
    // At ten characters the length check comes first, so the V-code is card data, not a voucher.
    EXPECT_EQ(dispatchScan(QStringLiteral("V123456789"), {"220100", 1}, kBarcodes, vouchers).kind,
              Kind::CardDataReceived);
}

TEST(ScanDispatch, BarcodeOfAnotherProjectShowsTheProjectMessage)
{
    const VoucherHandling noVouchers;
    // A barcode made for 220200 is scanned on a 220100 terminal.
    const QString foreign = barcode("4711", "220200");
    const std::vector<std::pair<int, const char *>> texts = {
        {0, "Project ongeldig"}, {1, "Project is invalid"}, {4, "Project is invalid"}, {6, "Progetto non è valido"}};
    for (const auto &[language, text] : texts) {
        const ScanAction action = dispatchScan(foreign, {"220100", language}, kBarcodes, noVouchers);
        EXPECT_EQ(action.kind, Kind::ProjectInvalid) << language;
        EXPECT_EQ(action.message, QString::fromUtf8(text)) << language;
    }
    // The projects that look barcodes up by code or as a number do not decode them.
    EXPECT_EQ(dispatchScan(foreign, {"650001", 1}, kBarcodes, noVouchers).kind, Kind::Ignore);
    EXPECT_EQ(dispatchScan(foreign, {"131016", 1}, kBarcodes, noVouchers).kind, Kind::Ignore);
    // A code that decodes to card number 0 is no card at all.
    EXPECT_EQ(dispatchScan(barcode("0", "220200"), {"220100", 1}, kBarcodes, noVouchers).kind, Kind::Ignore);
}

} // namespace
