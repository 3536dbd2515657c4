/*
 * Modal settings dialog that edits two parts of the settings file. A check box edits the
 * PrintInvoice key-list key, and a combo box edits the display's serial port, stored with the
 * current monitor in the [Display] section. The constructor reads both from the file. OK writes
 * the check box and closes only when that write succeeds, otherwise it shows the error. Close
 * rereads the file and writes its own value back. Choosing a port writes at once, not on OK, and
 * emits displayPortChosen once both of its writes succeed.
 */
#include "TfrmSettings.h"

#include "SettingsCaptions.h"

#include <ReplyList.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace terminal {
namespace {

constexpr std::string_view kPrintInvoiceKey = "PrintInvoice";
constexpr std::string_view kDisplaySection = "Display";

} // namespace

TfrmSettings::TfrmSettings(const QString &settingsPath, int language, bool useDisplay,
                           const SerialPortCatalog &ports, QWidget *parent)
    : QDialog(parent), m_file(settingsPath)
{
    setObjectName(QStringLiteral("frmSettings"));
    const SettingsDialogCaptions captions = settingsDialogCaptions(language);
    setWindowTitle(captions.title);
    setModal(true);

    m_printInvoice = new QCheckBox(captions.printInvoice, this);
    m_printInvoice->setObjectName(QStringLiteral("cbPrintInvoice"));
    m_printInvoice->setChecked(fileValue());

    m_ports = new QComboBox(this);
    m_ports->setObjectName(QStringLiteral("cmbComPort"));
    // Port 0 comes first. Only ports numbered 1 to kHighestSerialPort are added, shown as number
    // and device, with the number as item data.
    m_ports->addItem(QStringLiteral("0"), 0);
    for (const SerialPortEntry &port : ports.ports())
        if (port.number >= 1 && port.number <= kHighestSerialPort)
            m_ports->addItem(QStringLiteral("%1 (%2)").arg(port.number).arg(port.device), port.number);
    // A missing or non-numeric gDisplayPort gives -1, which no item carries, so the combo stays on
    // its first item, port 0.
    const int stored = protocol::toIntDefault(m_file.iniValue(kDisplaySection, "gDisplayPort").value_or(""), -1);
    if (const int index = m_ports->findData(stored); index >= 0)
        m_ports->setCurrentIndex(index);
    // Hidden when no display is used; its stored value is still read.
    m_ports->setVisible(useDisplay);
    // activated fires only on a user's choice, not on setCurrentIndex above, so opening the dialog
    // writes nothing.
    connect(m_ports, &QComboBox::activated, this, &TfrmSettings::choosePort);

    m_layout = new QPushButton(captions.layout, this);
    m_layout->setObjectName(QStringLiteral("btnLayout"));
    m_layout->setAutoDefault(false);
    connect(m_layout, &QPushButton::clicked, this, &TfrmSettings::layoutRequested);

    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("lblError"));
    // Plain text, so a path or error string in the message is never read as markup.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setStyleSheet(QStringLiteral("color: red"));
    m_error->setWordWrap(true);
    m_error->hide();

    m_ok = new QPushButton(captions.ok, this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TfrmSettings::accept);
    m_close = new QPushButton(captions.close, this);
    m_close->setObjectName(QStringLiteral("btnClose"));
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &TfrmSettings::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_printInvoice);
    layout->addWidget(m_ports);
    layout->addWidget(m_layout);
    layout->addWidget(m_error);
    layout->addLayout(buttons);
}

bool TfrmSettings::printInvoice() const
{
    return m_printInvoice->isChecked();
}

bool TfrmSettings::fileValue() const
{
    // Absent means on; only "0" switches receipts off.
    return m_file.keyValue(kPrintInvoiceKey).value_or("1") != "0";
}

void TfrmSettings::showError(const QString &error)
{
    m_lastError = error;
    m_error->setText(error);
    m_error->show();
}

void TfrmSettings::accept()
{
    // writeKey rereads the file before editing, so lines changed meanwhile by another writer are
    // kept.
    const WriteResult written = m_file.writeKey(kPrintInvoiceKey, printInvoice() ? "1" : "0");
    if (!written) {
        showError(written.error);
        return;
    }
    QDialog::accept();
}

void TfrmSettings::reject()
{
    // Nothing changes: the file's value is written back as it stands. When even that is refused
    // the file still holds what it held, so the dialog closes; lastError() tells the caller why.
    m_file.reload();
    const bool stored = fileValue();
    m_printInvoice->setChecked(stored);
    if (const WriteResult written = m_file.writeKey(kPrintInvoiceKey, stored ? "1" : "0"); !written)
        m_lastError = written.error;
    QDialog::reject();
}

void TfrmSettings::choosePort(int index)
{
    const int port = m_ports->itemData(index).toInt();
    const QScreen *current = screen();
    // Index of the dialog's screen in QGuiApplication::screens(); 0 when there is no screen or
    // when it is not listed (index -1).
    const int monitor = current ? std::max<int>(0, static_cast<int>(QGuiApplication::screens().indexOf(current))) : 0;
    WriteResult written = m_file.writeValue(kDisplaySection, "gDisplayPort", std::to_string(port));
    // CurrentMonitor is written only after gDisplayPort succeeded. A failure of either write shows
    // its sentence and leaves m_chosenPort and the signal untouched.
    if (written)
        written = m_file.writeValue(kDisplaySection, "CurrentMonitor", std::to_string(monitor));
    if (!written) {
        showError(written.error);
        return;
    }
    m_chosenPort = port;
    Q_EMIT displayPortChosen(port);
}

} // namespace terminal
