#pragma once

#include <BarcodeHelper.h>

#include <QString>
#include <QUrl>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace transactions::cards {

// One voucher of the voucher service's list. Its elements are read by position: the first holds
// the page as Base64-encoded HTML, the second the voucher's barcode text.
struct VoucherEntry {
    std::string page;    // Base64, trimmed
    std::string barcode; // trimmed
};

struct VoucherList {
    enum class Status { Ok, WrongRoot, Malformed };
    Status status = Status::Malformed;
    std::vector<VoucherEntry> vouchers;
};

inline constexpr std::string_view kVoucherListRoot = "VOUCHERS";

// The voucher service's XML reply. Pure.
VoucherList parseVoucherList(std::string_view xml);

// The page of the voucher whose barcode decodes to the same text as the scanned code; nothing
// when none does.
std::optional<std::string> matchingVoucherPage(const VoucherList &list, const terminal::BarcodeHelper &codec,
                                               std::string_view scannedCode);

// The page's HTML from its Base64 text: UTF-8 when it reads as such, else Windows-1252. Nothing
// for text that is not Base64 or decodes to nothing.
std::optional<QString> decodeVoucherPage(std::string_view base64);

// The page as the voucher view shows it: script elements removed (the view runs none; their
// text is no part of the voucher either), wrapped in a document whose body has no margin.
QString voucherPageDocument(const QString &page);

// Whether the voucher view may load a resource of the page: only images, and only from the
// service's own host (scheme, host and port as the terminal reaches it) or inline data. Every
// other resource - remote images, style sheets, frames - stays unloaded.
bool voucherResourceAllowed(const QUrl &url, bool isImage, std::string_view serviceHost);

} // namespace transactions::cards
