// The receipt page layout as a pure step: every font is measured as 10 dots per character.
#include "ReceiptTestSupport.h"

#include <ReceiptLayout.h>

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

using namespace devices;

namespace {

// Every width the layout asks for is this many dots per character, so the right-aligned and
// centred x values below can be worked by hand: a five-letter word is 50 dots wide, "Bye" is 30.
constexpr int kCharWidth = 10;

// Stands in for the font measurement that layoutReceipt takes; the font argument is ignored, so
// every font gives the same widths.
int fakeWidth(ReceiptFont, const QString &text)
{
    return kCharWidth * static_cast<int>(text.size());
}

// In the cases below, half the second field, rounded down, is the centre (639 → 319, 4960 → 2480,
// 463 → 231). The right text edge is the second field minus 100 minus the column shift: 639 − 100
// − 0 = 539, where the 50-dot "final" starts at 489.
const PageMetrics kNormal{203, 639, 800, false};  // 80 mm roll at 203 dpi
const PageMetrics kA4{600, 4960, 2100, true};     // A4 at 600 dpi
const PageMetrics kNarrow{203, 463, 580, false};  // 58 mm roll

// Content with a header, one sub line holding the -pasnummer- placeholder (which prints as "42"),
// a footer and no payment block or items.
ReceiptContent bookingContent()
{
    ReceiptContent c;
    c.memoHeader = {QStringLiteral("Shop")};
    c.memoSub = {QStringLiteral("-pasnummer-")};
    c.memoFooter = {QStringLiteral("Bye")};
    c.cbPayment = false;
    return c;
}

// The receipt text is split at each bar. "A" and "B" become left-aligned rows, and the last piece,
// "final", is right-aligned on a row of its own. Language 1 gives the English labels seen in the
// chip-card test.
ReceiptJob bookingJob()
{
    ReceiptJob job;
    job.receiptText = QStringLiteral("A|B|final");
    job.cardNumber = 42;
    job.projectCode = "123456";
    job.language = 1;
    job.moment = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    return job;
}

// Runs the layout with the fixed-width measure. When layoutReceipt gives no value, it marks the
// test failed but still returns an empty page so the caller goes on to report its own mismatches.
ReceiptPage layout(const ReceiptContent &c, const ReceiptJob &job, const PageMetrics &page)
{
    const auto result = layoutReceipt(c, job, page, fakeWidth, receipt_testing::euroFormatter());
    EXPECT_TRUE(result.has_value());
    return result.value_or(ReceiptPage{});
}

// The first placed text that begins with `start`.
const PlacedText *find(const ReceiptPage &page, const QString &start)
{
    // Searches in placement order; nullptr when nothing matches, which the tests use to assert
    // that a text is absent.
    for (const PlacedText &t : page.texts) {
        if (t.text.startsWith(start))
            return &t;
    }
    return nullptr;
}

// Each case pairs page metrics with the expected line step, column shift, left shift, top and
// centre. The shifts follow the third field: 580 gives −80/−40 on both the roll and the A4
// metrics, 0 gives −80/−40, 600 and 800 give 0/0, and 2100 gives 1200/600.
TEST(LayoutMetrics, NormalA4AndNarrowPaper)
{
    struct Case {
        PageMetrics page;
        int L, C, S, y0, centre;
    };
    for (const Case &c : {Case{kNormal, 25, 0, 0, 0, 319}, Case{kA4, 100, 1200, 600, 600, 2480},
                          Case{kNarrow, 25, -80, -40, 0, 231}, Case{{600, 4960, 580, true}, 100, -80, -40, 600, 2480},
                          Case{{203, 639, 0, false}, 25, -80, -40, 0, 319},
                          Case{{203, 639, 600, false}, 25, 0, 0, 0, 319}}) {
        const LayoutMetrics m = layoutMetrics(c.page);
        EXPECT_EQ(m.lineStep, c.L);
        EXPECT_EQ(m.columnShift, c.C);
        EXPECT_EQ(m.leftShift, c.S);
        EXPECT_EQ(m.top, c.y0);
        EXPECT_EQ(m.centre, c.centre);
    }
}

// On each page the left column sits at 60 plus the left shift (60, 660, 20) and the separator at
// the left shift itself. The centred footer sits at centre minus half its width: 319 − 15 = 304
// for "Bye". Rows are 25 dots apart on rolls and 100 on A4.
TEST(ReceiptLayout, BookingReceiptOnEachPage)
{
    struct Case {
        const char *name;
        PageMetrics page;
        std::vector<PlacedText> expected;
    };
    const auto items = ReceiptFont::Items;
    const auto text = ReceiptFont::Text;
    // Five spaces and 64 dashes, placed at the left shift on rolls; A4 gets no separator row.
    const QString separator = QString(5, QLatin1Char(' ')) + QString(64, QLatin1Char('-'));
    // Normal trace: header at 0, receipt rows from 81 in steps of 25 (81, 106, 131), the separator
    // 37 lower at 168, the sub line "42" another 37 lower at 205, and the footer 30 below that at
    // 235. On A4 the rows are 832, 932 and 1032, then "42" at 1282 and "Bye" at 1312.
    const Case cases[] = {
        {"normal", kNormal,
         {{QStringLiteral("Shop"), 60, 0, ReceiptFont::Header},
          {QStringLiteral("A"), 60, 81, items},
          {QStringLiteral("B"), 60, 106, items},
          {QStringLiteral("final"), 489, 131, items},
          {separator, 0, 168, text},
          {QStringLiteral("42"), 60, 205, text},
          {QStringLiteral("Bye"), 304, 235, ReceiptFont::TextBold}}},
        // Receipt text right-aligned at centre + round(C / 2.2); no separator.
        {"A4", kA4,
         {{QStringLiteral("Shop"), 660, 600, ReceiptFont::Header},
          {QStringLiteral("A"), 3015, 832, items},
          {QStringLiteral("B"), 3015, 932, items},
          {QStringLiteral("final"), 3610, 1032, items},
          {QStringLiteral("42"), 660, 1282, text},
          {QStringLiteral("Bye"), 2465, 1312, ReceiptFont::TextBold}}},
        {"narrow", kNarrow,
         {{QStringLiteral("Shop"), 20, 0, ReceiptFont::Header},
          {QStringLiteral("A"), 20, 81, items},
          {QStringLiteral("B"), 20, 106, items},
          {QStringLiteral("final"), 393, 131, items},
          {separator, -40, 168, text},
          {QStringLiteral("42"), 20, 205, text},
          {QStringLiteral("Bye"), 216, 235, ReceiptFont::TextBold}}},
    };
    for (const Case &c : cases) {
        const ReceiptPage page = layout(bookingContent(), bookingJob(), c.page);
        // ASSERT ends this case before the loop could index past the end of page.texts when the
        // counts differ.
        ASSERT_EQ(page.texts.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            const PlacedText &got = page.texts[i];
            const PlacedText &want = c.expected[i];
            EXPECT_EQ(got, want) << c.name << " #" << i << ": " << got.text.toStdString() << " at " << got.x << ","
                                 << got.y;
        }
        // bookingContent leaves printLogo off, so no logo rectangle is placed.
        EXPECT_FALSE(page.logo.has_value());
    }
}

// With "A||B|" the split gives "A", an empty row and "B" on the left. The empty last piece places
// no text but still takes its row at 156, so the separator lands at 193 instead of 168.
TEST(ReceiptLayout, TextEndingInBarHasNoRightAlignedLineAndDoubleBarGivesAnEmptyLine)
{
    ReceiptJob job = bookingJob();
    job.receiptText = QStringLiteral("A||B|");
    const ReceiptPage page = layout(bookingContent(), job, kNormal);
    EXPECT_EQ(page.texts[1], (PlacedText{QStringLiteral("A"), 60, 81, ReceiptFont::Items}));
    EXPECT_EQ(page.texts[2], (PlacedText{QString(), 60, 106, ReceiptFont::Items}));
    EXPECT_EQ(page.texts[3], (PlacedText{QStringLiteral("B"), 60, 131, ReceiptFont::Items}));
    // Next comes the separator: three lines, nothing right-aligned.
    EXPECT_EQ(page.texts[4].y, 156 + 37);
    EXPECT_TRUE(page.texts[4].text.endsWith(QLatin1Char('-')));
}

// On the roll the logo keeps its pixel size and is centred: 319 − 200 / 2 = 219, and the header
// starts at its height, 100. On A4 it is scaled by 3 × 600 / 300 = 6 to 1800 × 900 at the left
// shift and top (600, 600), and the header starts at 600 + 900 = 1500.
TEST(ReceiptLayout, LogoCentredOnRollStretchedOnA4)
{
    ReceiptContent c = bookingContent();
    c.printLogo = true;
    ReceiptJob job = bookingJob();
    job.logoSize = QSize(200, 100);
    ReceiptPage page = layout(c, job, kNormal);
    EXPECT_EQ(page.logo, QRect(219, 0, 200, 100));
    EXPECT_EQ(page.texts[0].y, 100);

    job.logoSize = QSize(300, 150);
    page = layout(c, job, kA4);
    EXPECT_EQ(page.logo, QRect(600, 600, 1800, 900)); // height 150 × 3 × 600 / 300
    EXPECT_EQ(page.texts[0].y, 1500);

    // With printLogo off there is no rectangle, although the job still carries a logo size.
    c.printLogo = false;
    EXPECT_FALSE(layout(c, job, kNormal).logo.has_value());
}

// Three items at 250, 1025 and 75 cents, rated 6, 21 and 9 %. With no header and no receipt text
// the items begin at y 49; language 0 gives the Dutch labels checked below.
TEST(ReceiptLayout, ItemsTotalsPaymentAndVat)
{
    ReceiptContent c;
    c.memoNbr = {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("x")};
    c.memoContent = {QStringLiteral("Koffie"), QStringLiteral("Thee"), QStringLiteral("Koek")};
    c.memoPrice = {QStringLiteral("250"), QStringLiteral("1025"), QStringLiteral("75")};
    c.memoVAT = {QStringLiteral("6"), QStringLiteral("21"), QStringLiteral("9")};
    c.cbVAT = true;
    c.cbPayment = true;
    c.rgPaymentType = kPaymentCash;
    c.edtCashDeskName = QStringLiteral("K1");
    ReceiptJob job = bookingJob();
    job.receiptText.clear();
    job.language = 0;
    const ReceiptPage page = layout(c, job, kNormal);

    // Items start below the header gap at y = 49; prices carry no euro sign.
    EXPECT_EQ(*find(page, QStringLiteral("2x")), (PlacedText{QStringLiteral("2x"), 60, 49, ReceiptFont::Items}));
    EXPECT_EQ(*find(page, QStringLiteral("Koffie")),
              (PlacedText{QStringLiteral("Koffie"), 100, 49, ReceiptFont::Items}));
    EXPECT_EQ(*find(page, QStringLiteral(" 2,50")), (PlacedText{QStringLiteral(" 2,50"), 420, 49, ReceiptFont::Items}));
    // Neither the count 1 of "Thee" nor the unreadable count "x" of "Koek" yields a text starting
    // with "1x" or "xx".
    EXPECT_EQ(find(page, QStringLiteral("1x")), nullptr);
    EXPECT_EQ(find(page, QStringLiteral("xx")), nullptr);

    // Totals: 1350 cents, right-aligned at clipRight - 100, then "TOTAAL" half a line lower.
    const PlacedText *total = find(page, QStringLiteral("TOTAAL"));
    ASSERT_TRUE(total);
    // 49 + 3 × 25 = 124 is the row after the three items; TOTAAL lies 12 dots below that.
    EXPECT_EQ(total->x, 280);
    EXPECT_EQ(total->y, 49 + 75 + 12);

    EXPECT_TRUE(find(page, QStringLiteral("Betaling: contant")));
    EXPECT_EQ(find(page, QStringLiteral("Kassa K1"))->x, 250);
    EXPECT_TRUE(find(page, QStringLiteral("05-03-2024 14:07:09")));
    const PlacedText *amount = find(page, QStringLiteral("Bedrag:"));
    ASSERT_TRUE(amount);
    // 250 + 1025 + 75 = 1350 cents, here passed through euroFormatter and so carrying the euro
    // sign, unlike the item prices.
    const PlacedText *amountValue = find(page, QStringLiteral("€ 13,50"));
    ASSERT_TRUE(amountValue);

    // Low rate: the last low rate (9) over both low-rate bases (250 + 75); high rate 21 %.
    const PlacedText *low = find(page, QStringLiteral("BTW  9%"));
    ASSERT_TRUE(low);
    EXPECT_TRUE(find(page, QStringLiteral("€ 3,25")));
    EXPECT_TRUE(find(page, QStringLiteral("€ 0,29")));  // 325 × 9 % = 29.25
    EXPECT_TRUE(find(page, QStringLiteral("BTW 21%")));
    EXPECT_TRUE(find(page, QStringLiteral("€ 2,15")));  // 1025 × 21 % = 215.25
    EXPECT_TRUE(find(page, QStringLiteral("BTW Totaal")));
    // 29 + 215 = 244 cents of VAT in all.
    EXPECT_TRUE(find(page, QStringLiteral("€ 2,44")));
}

// A chip-card payment with cbAmount set still prints no "Amount:" line. The balance drops from
// 1000 by the 1500 total to −500, shown as "-€ 5,00" at x 400 on the new-balance row, one 25-dot
// line below the old balance.
TEST(ReceiptLayout, ChipCardPaymentShowsOldAndNewBalance)
{
    ReceiptContent c;
    c.memoNbr = {QStringLiteral("1")};
    c.memoContent = {QStringLiteral("Tanken")};
    c.memoPrice = {QStringLiteral("1500")};
    c.memoVAT = {QStringLiteral("0")};
    c.rgPaymentType = kPaymentChipCard;
    c.cbAmount = true;
    c.edtBalance = QStringLiteral("1000");
    const ReceiptPage page = layout(c, bookingJob(), kNormal);
    EXPECT_TRUE(find(page, QStringLiteral("Payment: chipkaart")));
    EXPECT_FALSE(find(page, QStringLiteral("Amount:")));
    const PlacedText *oldBalance = find(page, QStringLiteral("Old balance:"));
    const PlacedText *newBalance = find(page, QStringLiteral("New balance:"));
    ASSERT_TRUE(oldBalance && newBalance);
    EXPECT_EQ(newBalance->y - oldBalance->y, 25);
    EXPECT_EQ(*find(page, QStringLiteral("-€ 5,00")),
              (PlacedText{QStringLiteral("-€ 5,00"), 400, newBalance->y, ReceiptFont::Text}));
}

// The price list has one entry for two items; layoutReceipt then gives no page at all instead of a
// partial one.
TEST(ReceiptLayout, ShortItemListDropsTheReceipt)
{
    ReceiptContent c;
    c.memoContent = {QStringLiteral("a"), QStringLiteral("b")};
    c.memoNbr = {QStringLiteral("1"), QStringLiteral("1")};
    c.memoPrice = {QStringLiteral("1")};
    c.memoVAT = {QStringLiteral("1"), QStringLiteral("1")};
    EXPECT_FALSE(layoutReceipt(c, bookingJob(), kNormal, fakeWidth, receipt_testing::euroFormatter()).has_value());
}

TEST(ReceiptLayout, NoteLinesCarryThePrefixOnce)
{
    struct Case {
        const char *note;
        QStringList lines;
    };
    const Case cases[] = {
        {"  drie korte woorden ", {QStringLiteral("drie korte woorden")}},
        {"abcdefghijklmnopqrstuvwxyz1234", {QStringLiteral("abcdefghijklmnopqrstuvwxyz1234")}},
        {"een twee drie vier vijf zes zeven acht",
         {QStringLiteral("een twee drie vier"), QStringLiteral("vijf zes zeven"), QStringLiteral("acht")}},
        {"   ", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wrapNote(QString::fromUtf8(c.note)), c.lines) << c.note;

    ReceiptContent content = bookingContent();
    content.edtNote = QStringLiteral("een twee drie vier vijf zes zeven acht");
    const ReceiptPage page = layout(content, bookingJob(), kNormal);
    const PlacedText *first = find(page, QStringLiteral("Referentie  : een twee drie vier"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->x, 60);
    EXPECT_EQ(first->y, 131 + 25);
    EXPECT_TRUE(find(page, QString(14, QLatin1Char(' ')) + QStringLiteral("vijf zes zeven")));
    EXPECT_TRUE(find(page, QString(14, QLatin1Char(' ')) + QStringLiteral("acht")));
}

// Under project 900405, "Afgeboekt" becomes "Shells" with a minus, "Bijgeboekt" becomes "Shells"
// unsigned and "Pasnummer" becomes "Kaartnummer". Other labels, and every label under other
// projects, pass through unchanged.
TEST(ReceiptLayout, Project900405RelabelsItsLines)
{
    EXPECT_EQ(relabelReceiptLine(QStringLiteral("Afgeboekt   : 12"), "900405"), QStringLiteral("Shells      : -12"));
    EXPECT_EQ(relabelReceiptLine(QStringLiteral("Bijgeboekt  : 12"), "900405"), QStringLiteral("Shells      : 12"));
    EXPECT_EQ(relabelReceiptLine(QStringLiteral("Pasnummer   : 00042"), "900405"),
              QStringLiteral("Kaartnummer : 00042"));
    EXPECT_EQ(relabelReceiptLine(QStringLiteral("Naam        : Jan"), "900405"), QStringLiteral("Naam        : Jan"));
    EXPECT_EQ(relabelReceiptLine(QStringLiteral("Afgeboekt   : 12"), "123456"), QStringLiteral("Afgeboekt   : 12"));

    // The same relabelling is applied by layoutReceipt to the job's receipt text.
    ReceiptJob job = bookingJob();
    job.projectCode = "900405";
    job.receiptText = QStringLiteral("Afgeboekt   : 12|");
    EXPECT_TRUE(find(layout(bookingContent(), job, kNormal), QStringLiteral("Shells      : -12")));
}

// Each -pasnummer- is filled, not just the first, and the date takes the dd-MM-yyyy HH:mm:ss form.
TEST(ReceiptLayout, PlaceholdersInSubLines)
{
    const QDateTime moment(QDate(2024, 12, 31), QTime(23, 5, 9));
    EXPECT_EQ(fillPlaceholders(QStringLiteral("Op -datumtijd- pas -pasnummer- (-pasnummer-)"), moment, 42),
              QStringLiteral("Op 31-12-2024 23:05:09 pas 42 (42)"));
}

} // namespace
