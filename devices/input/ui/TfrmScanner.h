#pragma once

#include <QDialog>

#include <deque>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace devices::input {

// The scan card dialog: a small window over the others with a caption, "Annuleren" and a hidden
// field that has the focus. Each key in the field starts TimerScan (300 ms) unless it runs; when
// it fires, a read of exactly 14 characters (blanks around it removed) ends the dialog with Ok
// and that code, and the field empties in any case. On a developer's workstation a test button
// ends it with a fixed test card (ScanCardRules.h).
class TfrmScanner : public QDialog {
    Q_OBJECT

public:
    static constexpr char kDefaultCaption[] = "   Scan pas...";

    explicit TfrmScanner(QWidget *parent = nullptr);

    // The dialog over a veil on `veilOver` (the main window when null): the scanned code, or
    // nothing when cancelled. A pre-answered scan (setNextScan) is returned without a dialog.
    static std::optional<QString> scanCard(QWidget *veilOver, const QString &caption, bool secondTestCode);

    // Tests: the answers of the next scanCard calls, in order (nothing: cancelled).
    static void setNextScan(std::optional<QString> code);
    static void clearNextScans();

    void setCaption(const QString &caption);
    // Which test card the test button gives; the button shows only when that card is configured.
    void setSecondTestCode(bool second);
    const QString &scannedCode() const { return m_scannedCode; }

private:
    void TimerScanTimer();
    void finish(const QString &code);

    QLabel *m_lblCaption = nullptr;
    QLineEdit *m_edtScan = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnTest = nullptr;
    QTimer *m_TimerScan = nullptr;
    bool m_secondTestCode = false;
    QString m_scannedCode;

    static std::deque<std::optional<QString>> s_nextScans;
};

} // namespace devices::input
