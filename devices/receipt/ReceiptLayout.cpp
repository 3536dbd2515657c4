/*
 * Turns receipt content and one print job into positioned texts and an optional logo rectangle,
 * without drawing anything. layoutReceipt works top to bottom through logo, header, items, receipt
 * text or totals, note, payment, VAT, sub lines and footer, placing texts through a Placer whose y
 * advances line by line. Columns are fixed dot positions offset by the column shift C and left
 * shift S from layoutMetrics. Item prices are summed into Totals, which feed the totals, payment
 * and VAT blocks further down.
 */
#include "ReceiptLayout.h"

#include "ReceiptProjectRules.h"

#include <LanguageTexts.h>

#include <array>

namespace devices {
namespace {

using terminal::LanguageTexts;

// Labels the receipt component prints itself: Dutch for language 0, English for every other.
constexpr LanguageTexts kTotal{{u"TOTAAL", u"TOTAL"}};
constexpr LanguageTexts kPayment{{u"Betaling: ", u"Payment: "}};
constexpr LanguageTexts kCashDesk{{u"Kassa ", u"Cash desk "}};
constexpr LanguageTexts kAmount{{u"Bedrag:", u"Amount:"}};
constexpr LanguageTexts kOldBalance{{u"Oud saldo:", u"Old balance:"}};
constexpr LanguageTexts kNewBalance{{u"Nieuw saldo:", u"New balance:"}};
constexpr LanguageTexts kVat{{u"BTW ", u"VAT "}};
constexpr LanguageTexts kVatTotal{{u"BTW Totaal", u"Vat Total"}};

constexpr std::array<const char16_t *, 3> kPaymentTypes{u"CONTANT", u"BETAALAUTOMAAT", u"CHIPKAART"};

constexpr char16_t kNotePrefix[] = u"Referentie  : ";
constexpr int kNoteIndent = 14;
constexpr int kSeparatorHyphens = 64;
constexpr int kHeaderStep = 32;
constexpr int kSubStep = 30;
constexpr int kTextX = 60;
constexpr QChar kEuro{0x20AC};

// Collects placed texts; `y` is the current line.
class Placer {
public:
    // Keeps a reference to the TextWidth, so the caller's function must outlive the Placer.
    Placer(const TextWidth &width, int top) : m_width(width), y(top) {}

    void at(int x, const QString &text, ReceiptFont font) { m_texts.push_back({text, x, y, font}); }
    void rightAt(int rightEdge, const QString &text, ReceiptFont font)
    {
        // Right edge minus measured width; without a TextWidth the width counts as 0 and the text
        // simply starts at rightEdge.
        at(rightEdge - measure(font, text), text, font);
    }
    int measure(ReceiptFont font, const QString &text) const { return m_width ? m_width(font, text) : 0; }
    std::vector<PlacedText> take() { return std::move(m_texts); }

private:
    const TextWidth &m_width;
    std::vector<PlacedText> m_texts;

public:
    int y;
};

// Money values in cents. Each VAT band keeps one base but only the last rate seen, so items with
// two different low rates are summed under the later rate.
struct Totals {
    long long total = 0;
    long long lowBase = 0;
    long long highBase = 0;
    int lowRate = 0;
    int highRate = 0;
};

} // namespace

// At 300 dpi on A4 with wide paper this gives lineStep 50, columnShift 600, leftShift 300, top
// 300. Any paperWidth under 600, including 0 when none is reported, then sets C to -80 and S to
// -40, which moves columns such as 470 - C to the right.
LayoutMetrics layoutMetrics(const PageMetrics &page)
{
    LayoutMetrics m;
    if (page.a4) {
        m.lineStep = page.dpi / 6;
        m.columnShift = 2 * page.dpi;
        m.leftShift = page.dpi;
        m.top = page.dpi;
    }
    if (page.paperWidth < kNarrowPaper) {
        m.columnShift = -80;
        m.leftShift = -40;
    }
    m.centre = page.clipRight / 2;
    return m;
}

QStringList wrapNote(const QString &note, int width)
{
    QStringList lines;
    const QString trimmed = note.trimmed();
    if (trimmed.isEmpty())
        return lines;
    QString line;
    bool started = false;
    // Repeated inner spaces yield empty words, which are kept. With width 7, "aaa bbb ccc dddd"
    // gives "aaa bbb" (3 + 1 + 3 = 7), then "ccc" and "dddd" since 3 + 1 + 4 = 8.
    for (const QString &word : trimmed.split(QLatin1Char(' '))) {
        if (!started) {
            line = word;
            started = true;
        } else if (line.size() + 1 + word.size() <= width) {
            line += QLatin1Char(' ') + word;
        } else {
            lines.append(line);
            line = word;
        }
    }
    lines.append(line);
    return lines;
}

QString relabelReceiptLine(const QString &line, std::string_view projectCode)
{
    // Only projects whose rule sets subtractNoteAndShells are relabelled; labels are matched with
    // their padding spaces exactly as the Dutch tables in ReceiptText build them.
    if (!receiptProjectRule(projectCode).subtractNoteAndShells)
        return line;
    const qsizetype colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return line;
    const QString label = line.left(colon);
    if (label == u"Afgeboekt   ")
        return QStringLiteral("Shells      : -") + line.mid(colon + 2);
    if (label == u"Bijgeboekt  ")
        return QStringLiteral("Shells      ") + line.mid(colon);
    if (label == u"Pasnummer   ")
        return QStringLiteral("Kaartnummer ") + line.mid(colon);
    return line;
}

QString receiptMoment(const QDateTime &moment)
{
    return moment.toString(QStringLiteral("dd-MM-yyyy HH:mm:ss"));
}

QString fillPlaceholders(QString line, const QDateTime &moment, long long cardNumber)
{
    line.replace(QStringLiteral("-datumtijd-"), receiptMoment(moment));
    line.replace(QStringLiteral("-pasnummer-"), QString::number(cardNumber));
    return line;
}

std::optional<ReceiptPage> layoutReceipt(const ReceiptContent &c, const ReceiptJob &job, const PageMetrics &page,
                                         const TextWidth &width, const AmountFormatter &format)
{
    const LayoutMetrics m = layoutMetrics(page);
    const int L = m.lineStep;
    const int C = m.columnShift;
    const int S = m.leftShift;
    const int lang = job.language;
    const auto amount = [&format](long long cents) { return receiptAmount(format, cents); };

    const qsizetype items = c.memoContent.size();
    // Longer count, price or VAT lists are accepted: only the first memoContent.size() entries are
    // read.
    if (c.memoNbr.size() < items || c.memoPrice.size() < items || c.memoVAT.size() < items)
        return std::nullopt;

    ReceiptPage result;
    Placer p(width, m.top);

    // Logo
    if (c.printLogo && !job.logoSize.isEmpty()) {
        const int w = job.logoSize.width();
        const int h = job.logoSize.height();
        if (page.a4) {
            // A4 logos are drawn three inches wide with the height scaled to keep the aspect
            // ratio: a 400 x 200 picture at 300 dpi becomes 900 x 450 dots at x 300.
            const int stretched = static_cast<int>(divideHalfEven(3LL * h * page.dpi, w));
            result.logo = QRect(page.dpi, p.y, 3 * page.dpi, stretched);
            p.y += stretched;
        } else {
            // Off A4 the logo keeps its pixel size, is centred on the page and sits at y 0.
            result.logo = QRect(m.centre - w / 2, 0, w, h);
            p.y += h;
        }
    }

    // Header
    for (const QString &line : c.memoHeader) {
        p.at(S + 60, line, ReceiptFont::Header);
        p.y += kHeaderStep;
    }
    // Two half steps and a full step: 2L for an even L, but 49 for the default 25 since each L / 2
    // truncates.
    p.y += L / 2 + L + L / 2;

    // Items
    Totals t;
    for (qsizetype i = 0; i < items; ++i) {
        const QString &countText = c.memoNbr.at(i);
        // Only counts above 1 are shown, right-aligned before the item as e.g. "3x".
        if (intOr(countText, -1) > 1)
            p.rightAt(80 - C, countText + QLatin1Char('x'), ReceiptFont::Items);
        p.at(100 - C, c.memoContent.at(i), ReceiptFont::Items);
        const int price = intOr(c.memoPrice.at(i), 0);
        t.total += price;
        // Item prices drop the euro sign so the column holds numbers only.
        p.rightAt(470 - C, amount(price).remove(kEuro), ReceiptFont::Items);
        const int rate = intOr(c.memoVAT.at(i), 0);
        // Rates 1 to 10 go to the low band, above 10 to the high band; 0 or a negative rate adds
        // to the total only.
        if (rate >= 1 && rate <= 10) {
            t.lowRate = rate;
            t.lowBase += price;
        } else if (rate > 10) {
            t.highRate = rate;
            t.highBase += price;
        }
        p.y += L;
    }

    // Receipt text, or the totals when there is none
    const int rightColumn = page.clipRight - 100 - C;
    if (!job.receiptText.isEmpty()) {
        const QStringList parts = job.receiptText.split(QLatin1Char('|'));
        // Every part but the last is a line, and empty parts from "||" still advance y: "A|B||C"
        // prints A, B, a blank line, then C right-aligned.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const QString line = relabelReceiptLine(parts.at(i), job.projectCode);
            if (page.a4)
                p.rightAt(m.centre + static_cast<int>(divideHalfEven(10LL * C, 22)), line, ReceiptFont::Items);
            else
                p.at(S + 60, line, ReceiptFont::Items);
            p.y += L;
        }
        if (!parts.last().isEmpty())
            p.rightAt(rightColumn, parts.last(), ReceiptFont::Items);
    } else {
        // Without receipt text the sum is printed once, then again beside the TOTAL label half a
        // line lower.
        p.rightAt(rightColumn, amount(t.total), ReceiptFont::Items);
        p.y += L / 2;
        p.at(280 - C, kTotal.pick(lang), ReceiptFont::Items);
        p.rightAt(rightColumn, amount(t.total), ReceiptFont::Items);
    }

    // Note
    const QStringList note = wrapNote(c.edtNote);
    for (qsizetype i = 0; i < note.size(); ++i) {
        p.y += L;
        // The 14-space indent equals the length of the prefix, so continuation lines align under
        // the first note word.
        const QString prefix = i == 0 ? QString::fromUtf16(kNotePrefix) : QString(kNoteIndent, QLatin1Char(' '));
        p.at(S + 60, prefix + note.at(i), ReceiptFont::Items);
    }

    p.y += L + L / 2;
    if (!page.a4) {
        p.at(S, QString(5, QLatin1Char(' ')) + QString(kSeparatorHyphens, QLatin1Char('-')), ReceiptFont::Text);
        p.y += L / 2;
    }

    // Payment
    if (c.cbPayment) {
        const int type = c.rgPaymentType;
        // A payment type outside the table gives an empty caption after the label.
        const bool knownType = type >= 0 && type < static_cast<int>(kPaymentTypes.size());
        const QString caption = knownType ? QString::fromUtf16(kPaymentTypes[static_cast<std::size_t>(type)]).toLower()
                                          : QString();
        p.at(kTextX, kPayment.pick(lang) + caption, ReceiptFont::Text);
        if (!c.edtCashDeskName.isEmpty())
            p.at(250 - C, kCashDesk.pick(lang) + c.edtCashDeskName, ReceiptFont::Text);
        p.y += L;
        p.at(kTextX, receiptMoment(job.moment), ReceiptFont::Text);
        p.y += L;
        // The amount line appears for the cash and terminal types only, and only when ShowAmount
        // is on.
        if ((type == kPaymentCash || type == kPaymentTerminal) && job.showAmount) {
            p.at(kTextX, kAmount.pick(lang), ReceiptFont::Text);
            p.rightAt(355 - C, amount(t.total), ReceiptFont::Text);
            p.y += L;
        }
        if (c.cbAmount && type == kPaymentChipCard) {
            const long long balance = intOr(c.edtBalance, 0);
            p.at(kTextX, kOldBalance.pick(lang), ReceiptFont::Text);
            p.rightAt(470 - C, amount(balance), ReceiptFont::Text);
            p.y += L;
            p.at(kTextX, kNewBalance.pick(lang), ReceiptFont::Text);
            // The new balance is the entered balance minus the item total: 2000 and 750 cents give
            // 1250.
            p.rightAt(470 - C, amount(balance - t.total), ReceiptFont::Text);
            p.y += L;
        }
    }
    p.y += L;

    // VAT
    if (c.cbVAT) {
        long long vatSum = 0;
        const auto rateLine = [&](int rate, long long base) {
            // Bands with no positive base print nothing; the rate is padded to two characters, so
            // 9 prints as " 9%".
            if (base <= 0)
                return;
            p.at(kTextX, kVat.pick(lang) + QStringLiteral("%1%").arg(rate, 2), ReceiptFont::Text);
            p.rightAt(355 - C, amount(base), ReceiptFont::Text);
            const long long vat = vatCents(base, rate);
            vatSum += vat;
            p.rightAt(470 - C, amount(vat), ReceiptFont::Text);
            p.y += L;
        };
        rateLine(t.lowRate, t.lowBase);
        rateLine(t.highRate, t.highBase);
        // A VAT total line only when both bands printed a line.
        if (t.lowBase > 0 && t.highBase > 0) {
            p.at(kTextX, kVatTotal.pick(lang), ReceiptFont::Text);
            p.rightAt(470 - C, amount(vatSum), ReceiptFont::Text);
            p.y += L;
        }
    }

    // Sub lines
    for (const QString &line : c.memoSub) {
        p.at(S + 60, fillPlaceholders(line, job.moment, job.cardNumber), ReceiptFont::Text);
        p.y += kSubStep;
    }

    // Footer
    for (const QString &line : c.memoFooter) {
        p.at(m.centre - p.measure(ReceiptFont::TextBold, line) / 2, line, ReceiptFont::TextBold);
        p.y += kSubStep;
    }

    result.texts = p.take();
    result.bottom = p.y;
    return result;
}

} // namespace devices
