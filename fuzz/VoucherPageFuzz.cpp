// A voucher's page: Base64 text to HTML, and the document the voucher view shows.
#include "FuzzSupport.h"

#include <VoucherList.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    if (const std::optional<QString> page = transactions::cards::decodeVoucherPage(text)) {
        fuzz::require(!page->isEmpty(), "a decoded page has content");
        const QString document = transactions::cards::voucherPageDocument(*page);
        fuzz::require(!document.contains(QLatin1String("<script"), Qt::CaseInsensitive),
                      "the document carries no script element");
    }
    // The same bytes taken as the page itself.
    const QString raw = QString::fromUtf8(text.data(), qsizetype(text.size()));
    fuzz::require(!transactions::cards::voucherPageDocument(raw).contains(QLatin1String("<script"),
                                                                          Qt::CaseInsensitive),
                  "no script element survives");
    return 0;
}
