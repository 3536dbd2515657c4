/*
 * Shows an outside voucher page in a text browser that fetches only what it allows. showPage sets
 * the service root as base address and loads the HTML. While the document lays out, QTextBrowser
 * calls loadResource for each resource, which resolves the address, records it, checks it with
 * voucherResourceAllowed and answers only with an image decoded from inline data or from the fetch
 * callback.
 */
#include "VoucherView.h"

#include <VoucherList.h>

#include <ServiceClient.h>

#include <QImage>
#include <QTextDocument>

#include <utility>

namespace transactions::cards {

VoucherView::VoucherView(std::string serviceHost, ImageFetch fetchImage, QWidget *parent)
    : QTextBrowser(parent), m_serviceHost(std::move(serviceHost)), m_fetchImage(std::move(fetchImage))
{
    setObjectName(QStringLiteral("WebBrowser1"));
    // Clicked links only emit signals; neither this view nor the system browser opens them.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUndoRedoEnabled(false);
}

void VoucherView::showPage(const QString &page)
{
    // Cleared for each page, so requestedResources lists only the current page's addresses.
    m_requested.clear();
    // Relative addresses of the page are the service's own.
    document()->setBaseUrl(QUrl(QString::fromStdString(protocol::serviceUrl(m_serviceHost, "/"))));
    setHtml(page);
}

QVariant VoucherView::loadResource(int type, const QUrl &name)
{
    // Resolving first means the check and the fetch both see absolute addresses; "img/a.png"
    // becomes the service root followed by "img/a.png".
    const QUrl url = document()->baseUrl().resolved(name);
    m_requested.append(url);
    if (!voucherResourceAllowed(url, type == QTextDocument::ImageResource, m_serviceHost))
        return {};
    QByteArray bytes;
    if (url.scheme() == QLatin1String("data")) {
        // data:[<type>][;base64],<data> - never through the base class, which reads local files.
        const QByteArray text = url.toEncoded(QUrl::RemoveScheme);
        // A data address without a comma has no payload and yields nothing.
        const qsizetype comma = text.indexOf(',');
        if (comma < 0)
            return {};
        const QByteArray data = QByteArray::fromPercentEncoding(text.mid(comma + 1));
        bytes = text.left(comma).endsWith(";base64") ? QByteArray::fromBase64(data) : data;
    } else {
        const std::optional<std::string> fetched = m_fetchImage ? m_fetchImage(url.toString().toStdString())
                                                                : std::nullopt;
        if (!fetched)
            return {};
        bytes = QByteArray(fetched->data(), qsizetype(fetched->size()));
    }
    QImage image;
    image.loadFromData(bytes);
    // Bytes that do not decode as an image give an empty QVariant, and so does any resource that
    // is not an image.
    return image.isNull() ? QVariant() : QVariant(image);
}

} // namespace transactions::cards
