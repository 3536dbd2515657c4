#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace devices {

class ChipCardReader;
class ChipConnection;

// The reader test dialog ("Omnikey test"): lists the readers on a fresh connection, connects to
// the chosen one, reads the card and hands the connection to the main window's reader.
class TfrmReader : public QDialog {
    Q_OBJECT

public:
    static constexpr int kReadDelayMs = 200;

    TfrmReader(ChipCardReader &reader, int language, QWidget *parent = nullptr);
    ~TfrmReader() override;

    void btnConnectClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readCard();
    void setStatus(const QString &text);

    ChipCardReader &m_reader;
    int m_language;
    std::unique_ptr<ChipConnection> m_connection;
    QLabel *m_lblInstruction = nullptr;
    QComboBox *m_cmbReader = nullptr;
    QPushButton *m_btnConnect = nullptr;
    QLabel *m_lblStatus = nullptr;
    QPushButton *m_btnClose = nullptr;
};

} // namespace devices
