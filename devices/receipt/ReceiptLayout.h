#pragma once

#include "ReceiptAmounts.h"
#include "ReceiptContent.h"

#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devices {

// The four fonts of a receipt.
enum class ReceiptFont {
    Header,   // "Arial", 10 point, bold
    Items,    // "Courier new", 9 point: items and receipt text
    Text,     // "Arial", 9 point: payment, VAT and sub lines
    TextBold, // "Arial", 9 point, bold: footer
};

// Width in dots of a text in one of the fonts on the printer's page.
using TextWidth = std::function<int(ReceiptFont, const QString &)>;

// What the chosen printer reports. All positions are dots of its page, x from the left edge
// of the printable area, y downwards from its top.
struct PageMetrics {
    int dpi = 0;        // horizontal resolution
    int clipRight = 0;  // right edge of the page's clip rectangle
    int paperWidth = 0; // tenths of a millimetre; 0 when the printer reports none
    bool a4 = false;    // [Printer] PrintA4
};

inline constexpr int kNarrowPaper = 600; // below 60 mm the columns shift

struct LayoutMetrics {
    int lineStep = 25;   // L
    int columnShift = 0; // C
    int leftShift = 0;   // S
    int top = 0;         // y0
    int centre = 0;
};

// Normal, A4 and narrow metrics; narrow paper is checked last and overrides A4's shifts.
LayoutMetrics layoutMetrics(const PageMetrics &page);

// What one print adds to the component's fields.
struct ReceiptJob {
    QString receiptText;     // lines each ended by "|"; text after the last "|" is right-aligned
    long long cardNumber = 0;
    std::string projectCode;
    int language = 0;
    bool showAmount = true;  // [Receipt] ShowAmount
    QDateTime moment;        // taken once per print, used for every date it prints
    QSize logoSize;          // of the logo picture; empty when there is none
};

struct PlacedText {
    QString text;
    int x = 0;
    int y = 0; // top of the text
    ReceiptFont font = ReceiptFont::Items;

    bool operator==(const PlacedText &) const = default;
};

struct ReceiptPage {
    std::optional<QRect> logo; // where the logo is drawn, stretched to this rectangle
    std::vector<PlacedText> texts;
    int bottom = 0;            // y below the last line
};

// Places every text of a receipt. Nothing (std::nullopt) when the item lists are shorter than
// memoContent: such a receipt is not printed at all.
std::optional<ReceiptPage> layoutReceipt(const ReceiptContent &content, const ReceiptJob &job,
                                         const PageMetrics &page, const TextWidth &width,
                                         const AmountFormatter &format);

// A note wrapped into lines of at most `width` characters, split at single spaces; a longer
// word stands alone on its line. The note is trimmed first; an empty note gives no lines.
QStringList wrapNote(const QString &note, int width = 18);

// Project 900405 prints its own labels for three lines of the receipt text.
QString relabelReceiptLine(const QString &line, std::string_view projectCode);

// "-datumtijd-" becomes the moment as "dd-mm-yyyy hh:nn:ss", "-pasnummer-" the card number.
QString fillPlaceholders(QString line, const QDateTime &moment, long long cardNumber);

// "dd-mm-yyyy hh:nn:ss", the receipt's own date form.
QString receiptMoment(const QDateTime &moment);

} // namespace devices
