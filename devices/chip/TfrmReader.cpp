/*
 * A dialog for testing a card reader. When it is first shown, the main ChipCardReader gives up its
 * connection and the dialog takes a new one from it. The dialog lists the readers, and a click on
 * Connect chooses a reader, starts watching it and connects the card. After kReadDelayMs it sends
 * one read command, then hands the connection back with adopt(). If the dialog is destroyed while
 * it still owns the connection, it stops that connection and restarts the main reader.
 */
#include "TfrmReader.h"

#include "ChipCardReader.h"
#include "ChipCommands.h"
#include "ChipReaderTexts.h"

#include <Trace.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace devices {
namespace {

// The response is traced as hex text with two digits per byte, so more than 20 digits means more
// than 10 bytes came back.
constexpr int kMinimumReadHexDigits = 20;

} // namespace

TfrmReader::TfrmReader(ChipCardReader &reader, int language, QWidget *parent)
    : QDialog(parent), m_reader(reader), m_language(language)
{
    setObjectName(QStringLiteral("frmReader"));
    setWindowTitle(QString::fromUtf16(chiptexts::kReaderCaption));
    auto *layout = new QVBoxLayout(this);
    m_lblInstruction = new QLabel(chiptexts::kReaderInstruction.pick(language), this);
    m_lblInstruction->setObjectName(QStringLiteral("lblInstruction"));
    m_lblInstruction->setWordWrap(true);
    m_cmbReader = new QComboBox(this);
    m_cmbReader->setObjectName(QStringLiteral("cmbReader"));
    m_btnConnect = new QPushButton(chiptexts::kReaderConnectButton.pick(language), this);
    m_btnConnect->setObjectName(QStringLiteral("btnConnect"));
    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // Plain text, so a reader name is shown exactly as PC/SC gives it and is never read as rich
    // text.
    m_lblStatus->setTextFormat(Qt::PlainText);
    m_btnClose = new QPushButton(chiptexts::kReaderClose.pick(language), this);
    m_btnClose->setObjectName(QStringLiteral("btnClose"));
    for (QWidget *w : {static_cast<QWidget *>(m_lblInstruction), static_cast<QWidget *>(m_cmbReader),
                       static_cast<QWidget *>(m_btnConnect), static_cast<QWidget *>(m_lblStatus),
                       static_cast<QWidget *>(m_btnClose)})
        layout->addWidget(w);
    connect(m_btnConnect, &QPushButton::clicked, this, &TfrmReader::btnConnectClick);
    connect(m_btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmReader::~TfrmReader()
{
    // This is null when the dialog was never shown, or after adopt() has taken the connection
    // back. In both cases the main reader already has a connection.
    if (!m_connection)
        return;
    // Closed without connecting: the terminal's own reader starts again, so that the chip card
    // is not left without a connection.
    m_connection->stop();
    m_connection.reset();
    m_reader.start();
}

void TfrmReader::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show. The guard stops a second show from releasing the main reader
    // again and from dropping the connection it already holds.
    if (m_connection)
        return;
    // The main connection is freed; this dialog's own connection replaces it.
    m_reader.release();
    m_connection = m_reader.newConnection();
    m_cmbReader->clear();
    m_cmbReader->addItems(m_connection->listReaders());
    if (m_cmbReader->count() > 0) {
        m_cmbReader->setCurrentIndex(0);
        // A zero-delay timer opens the popup on the next pass of the event loop, once the dialog
        // and the combo box are visible.
        QTimer::singleShot(0, m_cmbReader, &QComboBox::showPopup);
    }
}

void TfrmReader::setStatus(const QString &text)
{
    m_lblStatus->setText(text);
}

void TfrmReader::btnConnectClick()
{
    if (!m_connection)
        return;
    m_cmbReader->hidePopup();
    // startWatching runs only if chooseReader succeeds. The "connected to" status needs both to
    // succeed.
    if (m_connection->chooseReader(m_cmbReader->currentIndex()) && m_connection->startWatching())
        setStatus(chiptexts::kReaderConnectedTo.pick(m_language) + m_connection->readerName());
    // Watching may already have connected a card that was in the reader. Otherwise a connection is
    // attempted here.
    if (!m_connection->cardConnected())
        m_connection->connectCard();
    if (!m_connection->cardConnected()) {
        // Without a card, the connection goes straight back to the main reader. m_connection is
        // then null, so neither readCard nor the destructor touches it.
        m_reader.adopt(std::move(m_connection));
        return;
    }
    setStatus(chiptexts::kReaderConnected.pick(m_language));
    m_btnConnect->setEnabled(false);
    // Connect stays disabled until readCard runs, so a second click cannot queue another read.
    QTimer::singleShot(kReadDelayMs, this, &TfrmReader::readCard);
}

void TfrmReader::readCard()
{
    // This is re-enabled first, so the button works again even when the connection has already
    // been handed back.
    m_btnConnect->setEnabled(true);
    if (!m_connection)
        return;
    // The command is traced only as tracedCommand renders it.
    protocol::Trace("Execute PCSC: " + tracedCommand(kReadMemoryTest));
    // The optional from bytesFromHex is dereferenced unchecked, so kReadMemoryTest must be valid
    // hex.
    const std::optional<ChipBytes> response = m_connection->transmit(*bytesFromHex(kReadMemoryTest));
    if (response && hexFromBytes(*response).size() > std::size_t(kMinimumReadHexDigits))
        setStatus(chiptexts::kReaderRead.pick(m_language));
    // The connection is handed back whether or not the read succeeded.
    m_reader.adopt(std::move(m_connection));
}

} // namespace devices
