#include "TfrmMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace terminal {

TfrmMain::TfrmMain(TerminalSettings settings, QWidget *parent) : QWidget(parent), m_settings(std::move(settings))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(m_settings.title);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    auto *layout = new QVBoxLayout(this);
    m_lblTitle = new QLabel(m_settings.title, this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = m_lblTitle->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    m_lblTitle->setFont(titleFont);
    layout->addWidget(m_lblTitle);

    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    layout->addWidget(m_lblStatus);
    layout->addStretch(1);

    // Wedge readers type the card number here; it holds the focus while the terminal waits.
    m_edtInput = new QLineEdit(this);
    m_edtInput->setObjectName(QStringLiteral("edtInput"));
    m_edtInput->setFixedSize(1, 1);
    layout->addWidget(m_edtInput);
    m_edtInput->setFocus();
}

} // namespace terminal
