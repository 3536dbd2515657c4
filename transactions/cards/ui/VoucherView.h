#pragma once

#include <QTextBrowser>

#include <functional>
#include <optional>
#include <string>

namespace transactions::cards {

// The voucher page's view. A page comes from outside, so the view runs nothing and fetches
// nothing on its own: QTextBrowser has no script engine, links are never followed, and every
// resource the page names passes loadResource, which hands out only images of the service's own
// host (through `fetchImage`) and inline data. Anything else stays empty.
class VoucherView : public QTextBrowser {
    Q_OBJECT

public:
    using ImageFetch = std::function<std::optional<std::string>(const std::string &url)>;

    VoucherView(std::string serviceHost, ImageFetch fetchImage, QWidget *parent = nullptr);

    // Writes the page (HTML) into a fresh document.
    void showPage(const QString &page);
    // Every address the page asked for, allowed or not (tests).
    const QList<QUrl> &requestedResources() const { return m_requested; }

protected:
    QVariant loadResource(int type, const QUrl &name) override;

private:
    std::string m_serviceHost;
    ImageFetch m_fetchImage;
    QList<QUrl> m_requested;
};

} // namespace transactions::cards
