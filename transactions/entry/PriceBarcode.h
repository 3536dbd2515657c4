#pragma once

#include <QString>

#include <optional>

namespace transactions {

struct ProjectDeviations;

// The PriceBarcode setting: "length;start;count[;keypad]".
struct PriceBarcodePattern {
    bool valid = false; // at least three items
    int length = 0;
    int start = 0;      // 1-based
    int count = 0;
    bool keypadKept = false; // fourth item "1": the keypad stays usable while a barcode is awaited

    static PriceBarcodePattern parse(const QString &setting);
};

// Barcode entry starts with add mode when the setting is not empty or the project reads price
// barcodes of its own.
bool barcodeEntryStarts(const QString &priceBarcodeSetting, const ProjectDeviations &deviations);

// The price in a scanned barcode: with a valid pattern, the count characters from start of a
// barcode of exactly its length; without one, the project's own layout. 0 when there is none.
int priceFromBarcode(const QString &barcode, const PriceBarcodePattern &pattern, const ProjectDeviations &deviations);

// What one key adds to the barcode buffer. Scanners on Belgian keyboards type the number row's
// unshifted characters; on 65-series projects those become digits and 'Q' becomes 'A'.
// Projects may also drop Shift, the key that follows Alt, or every key above '9'.
class BarcodeKeyReader {
public:
    enum class Key { Character, Shift, Alt, Other };

    BarcodeKeyReader(bool sixtyFiveSeries, const ProjectDeviations &deviations);

    // `code` is the character code of a Character key. The character to append, if any.
    std::optional<QChar> read(Key key, int code);

    // The 65-series mapping alone: the code after mapping.
    static int mapBelgianKey(int code);

private:
    bool m_sixtyFiveSeries;
    bool m_dropsShiftAndAlt;
    bool m_digitsOnly;
    bool m_afterAlt = false;
};

} // namespace transactions
