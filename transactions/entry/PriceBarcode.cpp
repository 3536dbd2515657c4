/*
 * Reads prices out of scanned barcodes and turns scanner key events into barcode characters. The
 * semicolon setting is parsed into a pattern. priceFromBarcode slices the barcode by that pattern,
 * or by the project's own length, start and count when the pattern is not valid. Key events pass
 * through the project's KeyTranslator, and only digits, capitals and the codes of 'a' to 'f' are
 * kept.
 */
#include "PriceBarcode.h"

#include <KeyCodes.h>
#include <ProjectDeviations.h>
#include <ReplyList.h>

#include <QStringList>

#include <array>
#include <utility>

namespace transactions {
namespace {

int integerOr0(const QString &text)
{
    // Text that the protocol parser cannot read as an integer, such as "ABCDE", gives 0, which
    // callers take as no price.
    return protocol::toIntDefault(text.toStdString(), 0);
}

int priceAt(const QString &barcode, int length, int start, int count)
{
    // The barcode must have exactly the configured length. With 13;8;5, "2000000012345".mid(7, 5)
    // is "01234", so the price is 1234.
    if (length <= 0 || barcode.size() != length || start < 1 || count < 1)
        return 0;
    return integerOr0(barcode.mid(start - 1, count));
}

} // namespace

PriceBarcodePattern PriceBarcodePattern::parse(const QString &setting)
{
    PriceBarcodePattern p;
    const QStringList items = setting.split(u';');
    if (setting.trimmed().isEmpty() || items.size() < 3)
        return p;
    p.valid = true;
    p.length = integerOr0(items.at(0));
    p.start = integerOr0(items.at(1));
    p.count = integerOr0(items.at(2));
    p.keypadKept = items.size() >= 4 && items.at(3).trimmed() == QStringLiteral("1");
    return p;
}

bool barcodeEntryStarts(const QString &priceBarcodeSetting, const ProjectDeviations &deviations)
{
    return !priceBarcodeSetting.isEmpty() || deviations.barcodeEntry;
}

int priceFromBarcode(const QString &barcode, const PriceBarcodePattern &pattern, const ProjectDeviations &deviations)
{
    if (pattern.valid)
        return priceAt(barcode, pattern.length, pattern.start, pattern.count);
    return priceAt(barcode, deviations.barcodeLength, deviations.barcodeStart, deviations.barcodeCount);
}

BarcodeKeyReader::BarcodeKeyReader(devices::input::KeyTranslator translator) : m_translator(std::move(translator)) {}

std::optional<QChar> BarcodeKeyReader::read(Key key, int code)
{
    using namespace devices::input;
    // Shift and Alt reach the translator as its own key codes, so it can act on the key that
    // follows; any other non-character key becomes kKeyNone.
    const int keyCode = key == Key::Shift ? kKeyShift : key == Key::Alt ? kKeyAlt : key == Key::Character ? code : kKeyNone;
    code = m_translator.translate(keyCode);
    const bool digit = code >= '0' && code <= '9';
    const bool letter = code >= 'A' && code <= 'Z';
    const bool hexLetter = code >= 97 && code <= 102; // taken as the character of the code, as scanners send it
    if (digit || letter || hexLetter)
        return QChar(code);
    return std::nullopt;
}

} // namespace transactions
