/*
 * Builds the product confirmation dialog: a form of plain-text labels that are found later by
 * object name, and footer captions picked by language id. The constructor creates every label
 * once, and showTexts fills them through findChild, so the names in the addRow calls and in
 * showTexts must match.
 */
#include "TfrmAutoProduct.h"

#include <frame/TPFooterButtons.h>

#include <QFormLayout>
#include <QLabel>

#include <array>

namespace projects::partners {
namespace {

// The one language id that gets its own window caption and has the window bar's glyph hidden.
constexpr int kGermanLanguage = 4;

struct FooterCaptions {
    const char16_t *ok;
    const char16_t *cancel;
};

// By language id; languages beyond the table take the Dutch captions.
constexpr std::array<FooterCaptions, 5> kFooterCaptions{{
    {u"Ok", u"Annuleren"},
    {u"Ok", u"Cancel"},
    {u"Ok", u"Poni\u0161ti"},
    {u"Ok", u"Preklici"},
    {u"OK", u"Abbruch"},
}};

// Adds a value label, with a caption label beside it when captionName is given; a null captionName
// gives a single full-width row. The value label is returned so the caller can set it at once, as
// done for the product name.
QLabel *addRow(QWidget *parent, QFormLayout *form, const char *captionName, const QString &caption, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    if (captionName) {
        auto *title = new QLabel(caption, parent);
        title->setObjectName(QString::fromLatin1(captionName));
        form->addRow(title, label);
    } else {
        form->addRow(label);
    }
    return label;
}

} // namespace

TfrmAutoProduct::TfrmAutoProduct(const QString &productName, int language, QWidget *parent)
    : framework::TfrmBasicFooter(parent)
{
    setObjectName(QStringLiteral("frmAutoProduct"));
    setCaption(language == kGermanLanguage ? QStringLiteral(" Dealtree") : QStringLiteral("Product"));
    if (language == kGermanLanguage)
        windowBar()->setShowGlyph(false);
    windowBar()->setOpenCentered(true);

    auto *form = new QFormLayout(clientArea());
    form->setContentsMargins(12, 10, 12, 10);
    addRow(clientArea(), form, nullptr, {}, "lblMethod");
    addRow(clientArea(), form, nullptr, {}, "lblName")->setText(productName);
    addRow(clientArea(), form, "lblPriceCaption", QStringLiteral("Bedrag"), "lblPrice");
    addRow(clientArea(), form, "lblVatCaption", QStringLiteral("BTW"), "lblVat");
    // The reward caption starts empty; showTexts fills it from rewardCaption.
    addRow(clientArea(), form, "lblRewardCaption", QString(), "lblReward");
    addRow(clientArea(), form, "lblToPayCaption", QStringLiteral("Te betalen"), "lblToPay");
    resize(380, 230);

    // Ids outside 0 to 4, negatives included, fall back to entry 0; for example, language 7 gets
    // Ok and Annuleren.
    const FooterCaptions &captions =
        kFooterCaptions[language >= 0 && std::size_t(language) < kFooterCaptions.size() ? std::size_t(language) : 0];
    footer()->setShowBtnOk(true);
    footer()->setShowBtnNo(false);
    footer()->setShowBtnCancel(true);
    footer()->setBtnOkCaption(QString::fromUtf16(captions.ok));
    footer()->setBtnCancelCaption(QString::fromUtf16(captions.cancel));
    footer()->setDefaultButton(framework::FooterButton::Ok);
}

void TfrmAutoProduct::showTexts(const ProductTexts &t)
{
    const auto set = [this](const char *name, const QString &text) {
        // findChild gives null for a name the constructor did not create, so every name used here
        // must match one given to addRow.
        findChild<QLabel *>(QString::fromLatin1(name))->setText(text);
    };
    set("lblMethod", t.method);
    set("lblPrice", t.price);
    set("lblVat", t.vat);
    set("lblRewardCaption", t.rewardCaption);
    set("lblReward", t.reward);
    set("lblToPay", t.toPay);
}

} // namespace projects::partners
