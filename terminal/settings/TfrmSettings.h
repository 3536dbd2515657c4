#pragma once

#include "SerialPortCatalog.h"
#include "SettingsFile.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace terminal {

// The station's settings dialog: receipt printing on or off, the serial port of the customer
// display (only when one is attached) and the way to the receipt layout.
//
// Ok or Enter writes PrintInvoice=1/0 into the settings file; a file that cannot be written
// keeps the dialog open with the reason in lblError. Cancel (btnClose, Escape) writes the
// file's own value back; when that is refused the dialog closes with the reason in lastError().
class TfrmSettings : public QDialog {
    Q_OBJECT

public:
    TfrmSettings(const QString &settingsPath, int language, bool useDisplay, const SerialPortCatalog &ports,
                 QWidget *parent = nullptr);

    bool printInvoice() const;
    // The chosen display port; -1 when none was chosen in this dialog.
    int chosenDisplayPort() const { return m_chosenPort; }
    const QString &lastError() const { return m_lastError; }

    void accept() override;
    void reject() override;

Q_SIGNALS:
    // btnLayout: the caller opens the receipt layout dialog.
    void layoutRequested();
    // A port was picked and written; the caller opens the customer display on it.
    void displayPortChosen(int port);

private:
    void choosePort(int index);
    void showError(const QString &error);
    bool fileValue() const;

    SettingsFile m_file;
    QCheckBox *m_printInvoice = nullptr;
    QComboBox *m_ports = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_layout = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_close = nullptr;
    int m_chosenPort = -1;
    QString m_lastError;
};

} // namespace terminal
