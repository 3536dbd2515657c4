#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace projects::partners {

// The product-scan panel "pnlScanProduct" that takes the transaction form's place on the
// car-credit programme: "+" or "-" chooses the direction and opens the scan field; ten
// characters in it are a product code (codeScanned), and the field empties.
class ScanProductPanel : public QFrame {
    Q_OBJECT
public:
    explicit ScanProductPanel(QWidget *parent = nullptr);

    // btnAdd is down (add), else btnSubtract.
    bool addMode() const;
    // After a scan, and at the reset: the field emptied and hidden, the direction label and
    // "Scan product" hidden, the hint shown; the buttons released.
    void endScan();
    // The product scanning's subtract button (off where the terminal may not subtract).
    void setSubtractAvailable(bool available);
    QLineEdit *scanField() const { return m_edtScanProduct; }

Q_SIGNALS:
    void codeScanned(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseDirection(bool add);

    QPushButton *m_btnAdd = nullptr;
    QPushButton *m_btnSubtract = nullptr;
    QLineEdit *m_edtScanProduct = nullptr;
    QLabel *m_lblScanProduct = nullptr;
    QLabel *m_lblMethod = nullptr;
    QLabel *m_lblScanInfo = nullptr;
};

} // namespace projects::partners
