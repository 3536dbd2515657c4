#pragma once

#include <BarcodeHelper.h>

#include <string>

namespace terminal::testing {

// A barcode codec with a fixed key table for the tests of what reads card barcodes.
inline const BarcodeHelper &testBarcodes()
{
    static const BarcodeHelper barcodes = [] {
        BarcodeHelper::KeyTable table{};
        for (std::size_t k = 0; k < table.size(); ++k)
            table[k] = static_cast<int>((k * 7 + 3) % 10);
        return BarcodeHelper(table, table);
    }();
    return barcodes;
}

// The 14-digit barcode of a card with fixed A and B.
inline std::string testBarcode(const char *card, const char *project)
{
    return *testBarcodes().encode(card, project, 4, 2);
}

} // namespace terminal::testing
