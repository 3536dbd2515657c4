/*
 * Handles the voucher service's list. parseVoucherList reads the XML into entries and a status,
 * and matchingVoucherPage finds the entry whose barcode decodes like the scanned code.
 * decodeVoucherPage turns that entry's Base64 into HTML text. voucherPageDocument and
 * voucherResourceAllowed prepare that HTML for the view and limit what it may load. The functions
 * share no state.
 */
#include "VoucherList.h"

#include <CodePage.h>
#include <ReplyList.h>
#include <ServiceClient.h>

#include <QByteArray>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace transactions::cards {
namespace {

// The text of the element the reader stands on, its child elements' text included.
std::string elementText(QXmlStreamReader &xml)
{
    // readElementText leaves the reader on the element's end tag, so the caller's next
    // readNextStartElement moves on to the following sibling.
    return protocol::trimmed(xml.readElementText(QXmlStreamReader::IncludeChildElements).toStdString());
}

VoucherEntry readVoucher(QXmlStreamReader &xml)
{
    VoucherEntry entry;
    int position = 0;
    // readNextStartElement returns false at the voucher's end tag, so only direct children are
    // counted. A third or later child is skipped whole, and a voucher with fewer children keeps
    // empty fields.
    while (xml.readNextStartElement()) {
        if (position == 0)
            entry.page = elementText(xml);
        else if (position == 1)
            entry.barcode = elementText(xml);
        else
            xml.skipCurrentElement();
        ++position;
    }
    return entry;
}

} // namespace

VoucherList parseVoucherList(std::string_view text)
{
    VoucherList list;
    QXmlStreamReader xml(QByteArray(text.data(), qsizetype(text.size())));
    if (!xml.readNextStartElement()) {
        list.status = VoucherList::Status::Malformed;
        return list;
    }
    // Names compare case-sensitively, so a root named "vouchers" gives WrongRoot.
    if (xml.name() != QLatin1StringView(kVoucherListRoot.data(), qsizetype(kVoucherListRoot.size()))) {
        list.status = VoucherList::Status::WrongRoot;
        return list;
    }
    // Every child of the root is read as a voucher, whatever its name.
    while (xml.readNextStartElement())
        list.vouchers.push_back(readVoucher(xml));
    // Read to the end: a document that breaks off or carries trailing rubbish is malformed.
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError()) {
        // On any XML error the vouchers read so far are dropped, so Malformed never comes with a
        // partial list.
        list.vouchers.clear();
        list.status = VoucherList::Status::Malformed;
        return list;
    }
    list.status = VoucherList::Status::Ok;
    return list;
}

std::optional<std::string> matchingVoucherPage(const VoucherList &list, const terminal::BarcodeHelper &codec,
                                               std::string_view scannedCode)
{
    const std::string scanned = codec.decodeVoucher(scannedCode);
    // A scanned code that decodes to empty text matches no entry, even one whose barcode also
    // decodes to empty.
    if (scanned.empty())
        return std::nullopt;
    for (const VoucherEntry &voucher : list.vouchers)
        if (codec.decodeVoucher(voucher.barcode) == scanned)
            return voucher.page;
    return std::nullopt;
}

std::optional<QString> decodeVoucherPage(std::string_view base64)
{
    // Line breaks and blanks between the Base64 characters (mail-style lines) are no part of it.
    QByteArray text;
    for (char c : base64)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            text += c;
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        text, QByteArray::Base64Encoding | QByteArray::AbortOnBase64DecodingErrors);
    // AbortOnBase64DecodingErrors makes any character outside the Base64 alphabet a failure. Valid
    // Base64 that decodes to no bytes also gives nothing.
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString page = utf8.decode(decoded.decoded);
    // The stateless decoder reads the whole page in one call, and a single invalid sequence
    // switches the whole page to fromWire.
    if (utf8.hasError())
        page = terminal::fromWire(std::string_view(decoded.decoded.constData(), std::size_t(decoded.decoded.size())));
    return page;
}

QString voucherPageDocument(const QString &page)
{
    // A script element to its end tag, or to the end of the page when it has none.
    static const QRegularExpression script(QStringLiteral("<script\\b.*?(</script\\s*>|$)"),
                                           QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::DotMatchesEverythingOption);
    // Until none is left: removing one can join the pieces around it into another.
    QString body = page;
    // The loop runs until a pass removes nothing. For example,
    // "<scr<script></script>ipt>x</script>" loses its inner script and leaves "<script>x</script>"
    // for the next pass. Each change shrinks the text, so the loop ends.
    for (qsizetype before = -1; before != body.size();) {
        before = body.size();
        body.remove(script);
    }
    return QStringLiteral("<!DOCTYPE html><html><head></head><body style=\"margin:0px;\">") + body
        + QStringLiteral("</body></html>");
}

bool voucherResourceAllowed(const QUrl &url, bool isImage, std::string_view serviceHost)
{
    if (!isImage || !url.isValid())
        return false;
    // data: URLs carry their bytes inline, so they need no host check.
    if (url.scheme() == QLatin1String("data"))
        return true;
    const QUrl service(QString::fromStdString(protocol::serviceUrl(serviceHost, "/")));
    if (url.scheme() != service.scheme() || url.host().compare(service.host(), Qt::CaseInsensitive) != 0)
        return false;
    const int defaultPort = service.scheme() == QLatin1String("https") ? 443 : 80;
    // An address that carries user info is refused even on the right host and port.
    return url.port(defaultPort) == service.port(defaultPort) && url.userInfo().isEmpty();
}

} // namespace transactions::cards
