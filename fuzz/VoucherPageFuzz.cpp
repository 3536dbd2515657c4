// A voucher's page: Base64 text to HTML, and the document the voucher view shows.
#include "FuzzSupport.h"

#include <VoucherList.h>

#include <QRegularExpression>

namespace {

// A script element's start tag: "<script" followed by anything but a letter, digit or '_'.
bool hasScriptElement(const QString &document)
{
    static const QRegularExpression start(QStringLiteral("<script\\b"), QRegularExpression::CaseInsensitiveOption);
    return document.contains(start);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    if (const std::optional<QString> page = transactions::cards::decodeVoucherPage(text)) {
        fuzz::require(!page->isEmpty(), "a decoded page has content");
        const QString document = transactions::cards::voucherPageDocument(*page);
        fuzz::require(!hasScriptElement(document), "the document carries no script element");
    }
    // The same bytes taken as the page itself.
    const QString raw = QString::fromUtf8(text.data(), qsizetype(text.size()));
    fuzz::require(!hasScriptElement(transactions::cards::voucherPageDocument(raw)), "no script element survives");
    return 0;
}
