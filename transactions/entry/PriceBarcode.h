#pragma once

#include <KeyTranslator.h>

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

// What one key adds to the barcode buffer, after the project's key translation as card input
// has it (devices::input::KeyTranslator: the Belgian layout of 65-series readers, Shift, the key
// after Alt or every key above '9' dropped where the project says so).
class BarcodeKeyReader {
public:
    enum class Key { Character, Shift, Alt, Other };

    explicit BarcodeKeyReader(devices::input::KeyTranslator translator);

    // `code` is the character code of a Character key. The character to append, if any.
    std::optional<QChar> read(Key key, int code);

private:
    devices::input::KeyTranslator m_translator;
};

} // namespace transactions
