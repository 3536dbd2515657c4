#include "PriceBarcode.h"

#include <ProjectDeviations.h>
#include <ReplyList.h>

#include <QStringList>

#include <array>
#include <utility>

namespace transactions {
namespace {

// Belgian keyboard: the number row's unshifted characters, for the digits 0 to 9.
constexpr std::array<int, 10> kBelgianDigitKeys{224, 38, 233, 34, 39, 40, 167, 232, 33, 231};
constexpr int kBelgianQ = 81;
constexpr int kLetterA = 65;

int integerOr0(const QString &text)
{
    return protocol::toIntDefault(text.toStdString(), 0);
}

int priceAt(const QString &barcode, int length, int start, int count)
{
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

BarcodeKeyReader::BarcodeKeyReader(bool sixtyFiveSeries, const ProjectDeviations &deviations)
    : m_sixtyFiveSeries(sixtyFiveSeries),
      m_dropsShiftAndAlt(deviations.barcodeDropsShiftAndAlt),
      m_digitsOnly(deviations.barcodeDigitsOnly)
{
}

int BarcodeKeyReader::mapBelgianKey(int code)
{
    for (std::size_t digit = 0; digit < kBelgianDigitKeys.size(); ++digit)
        if (kBelgianDigitKeys[digit] == code)
            return '0' + int(digit);
    return code == kBelgianQ ? kLetterA : code;
}

std::optional<QChar> BarcodeKeyReader::read(Key key, int code)
{
    if (m_dropsShiftAndAlt) {
        const bool afterAlt = std::exchange(m_afterAlt, key == Key::Alt);
        if (key == Key::Shift || key == Key::Alt || afterAlt)
            return std::nullopt;
    }
    if (key != Key::Character)
        return std::nullopt;
    if (m_sixtyFiveSeries)
        code = mapBelgianKey(code);
    if (m_digitsOnly && code > '9')
        return std::nullopt;
    const bool digit = code >= '0' && code <= '9';
    const bool letter = code >= 'A' && code <= 'Z';
    const bool hexLetter = code >= 97 && code <= 102; // taken as the character of the code, as scanners send it
    if (digit || letter || hexLetter)
        return QChar(code);
    return std::nullopt;
}

} // namespace transactions
