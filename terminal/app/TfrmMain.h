#pragma once

#include "TerminalSettings.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace terminal {

// The terminal's main window. It holds the settings record for the whole run; the panels of
// the card, customer and transaction screens are added to it as they come.
class TfrmMain : public QWidget {
    Q_OBJECT

public:
    explicit TfrmMain(TerminalSettings settings, QWidget *parent = nullptr);

    const TerminalSettings &settings() const { return m_settings; }

private:
    TerminalSettings m_settings;
    QLabel *m_lblTitle = nullptr;
    QLabel *m_lblStatus = nullptr;
    QLineEdit *m_edtInput = nullptr;
};

} // namespace terminal
