#pragma once

#include <ProductScan.h>

#include <frame/TfrmBasicFooter.h>

class QLabel;

namespace projects::partners {

// TfrmAutoProduct: the scanned product's confirmation - method, name, price, VAT, reward and the
// amount to pay. Ok books; Enter confirms.
class TfrmAutoProduct : public framework::TfrmBasicFooter {
    Q_OBJECT
public:
    TfrmAutoProduct(const QString &productName, int language, QWidget *parent = nullptr);

    void showTexts(const ProductTexts &texts);
};

} // namespace projects::partners
