/*
 * Builds the product-scan frame and turns key releases in its digit-only field into codeScanned
 * signals. The + and - buttons work as a pair: chooseDirection checks one, unchecks the other and
 * opens the field with focus, while endScan closes the field and brings back the hint; addMode
 * later reads which button is down.
 */
#include "ScanProductPanel.h"

#include <ProductScan.h>

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace projects::partners {

ScanProductPanel::ScanProductPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlScanProduct"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    // The buttons are checkable, so the chosen direction stays visible while scanning and addMode
    // can read it from the add button.
    const auto button = [this](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setCheckable(true);
        b->setMinimumSize(80, 60);
        return b;
    };
    m_btnAdd = button("btnAdd", QStringLiteral("+"));
    m_btnSubtract = button("btnSubtract", QStringLiteral("-"));
    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    m_lblMethod = label("lblMethod", {});
    m_lblScanProduct = label("lblScanProduct", QStringLiteral("Scan product"));
    m_lblScanInfo = label("lblScanInfo", QStringLiteral("Bijschrijven tegoed (+) of afschrijven tegoed (-)"));
    m_lblScanInfo->setWordWrap(true);
    m_edtScanProduct = new QLineEdit(this);
    m_edtScanProduct->setObjectName(QStringLiteral("edtScanProduct"));
    // The pattern accepts only digits, and the empty field too, so typed letters are refused at
    // entry.
    m_edtScanProduct->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this));
    m_edtScanProduct->installEventFilter(this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_btnAdd, 0, 0);
    grid->addWidget(m_btnSubtract, 0, 1);
    grid->addWidget(m_lblMethod, 1, 0, 1, 2);
    grid->addWidget(m_lblScanProduct, 2, 0, 1, 2);
    grid->addWidget(m_edtScanProduct, 3, 0, 1, 2);
    grid->addWidget(m_lblScanInfo, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    resize(300, 260);

    connect(m_btnAdd, &QPushButton::clicked, this, [this] { chooseDirection(true); });
    connect(m_btnSubtract, &QPushButton::clicked, this, [this] { chooseDirection(false); });
    // The panel starts closed: field and direction labels hidden, only the buttons and the hint
    // visible.
    endScan();
}

bool ScanProductPanel::addMode() const
{
    return m_btnAdd->isChecked();
}

void ScanProductPanel::chooseDirection(bool add)
{
    // Setting both states by hand keeps the pair exclusive; a second click on an already checked
    // button unchecks it through the toggle, and this line checks it again.
    m_btnAdd->setChecked(add);
    m_btnSubtract->setChecked(!add);
    m_lblMethod->setText(add ? QStringLiteral("Bijboeken") : QStringLiteral("Afboeken"));
    m_lblMethod->show();
    m_lblScanProduct->show();
    m_lblScanInfo->hide();
    m_edtScanProduct->clear();
    m_edtScanProduct->show();
    m_edtScanProduct->setFocus();
}

void ScanProductPanel::endScan()
{
    m_edtScanProduct->clear();
    m_edtScanProduct->hide();
    m_lblMethod->hide();
    m_lblScanProduct->hide();
    m_lblScanInfo->show();
}

void ScanProductPanel::setSubtractAvailable(bool available)
{
    // Disabled as well as hidden, so the button cannot be clicked even from code while off.
    m_btnSubtract->setEnabled(available);
    m_btnSubtract->setVisible(available);
}

bool ScanProductPanel::eventFilter(QObject *watched, QEvent *event)
{
    // edtScanProductKeyUp: every key release looks at the trimmed field.
    if (watched == m_edtScanProduct && event->type() == QEvent::KeyRelease) {
        // Trimmed in place before the check, so the code is judged without surrounding whitespace.
        m_edtScanProduct->setText(m_edtScanProduct->text().trimmed());
        if (const auto code = scannedProductCode(m_edtScanProduct->text())) {
            // Cleared before the emit, so a handler that reads or reopens the field finds it empty
            // and ready for the next code.
            m_edtScanProduct->clear();
            Q_EMIT codeScanned(*code);
        }
    }
    // The event is never consumed, so the line edit still handles the key as usual.
    return QFrame::eventFilter(watched, event);
}

} // namespace projects::partners
