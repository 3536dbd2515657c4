#pragma once

#include <BarcodeHelper.h>
#include <CardsService.h>

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace transactions::cards {

// The chip-to-barcode transfer dialog: the new barcode card is scanned into a hidden field;
// 300 ms after the last key a 14-character code of the terminal's project moves the chip card's
// account to that card. Other input is ignored without a message.
class TfrmConvertCard : public QDialog {
    Q_OBJECT

public:
    static constexpr int kScanGapMs = 300;

    struct Actions {
        // The transfer with the new card's number.
        std::function<ServiceReply(const std::string &newCard)> transfer;
        // The card lookup of the new card.
        std::function<void(const std::string &newCard)> lookup;
    };

    TfrmConvertCard(terminal::BarcodeHelper codec, std::string projectCode, Actions actions, QWidget *parent = nullptr);

    void TimerScanTimer();

private:
    void runTransfer(const std::string &newCard);

    terminal::BarcodeHelper m_codec;
    std::string m_projectCode;
    Actions m_actions;
    QLabel *m_lblCaption = nullptr;
    QLabel *m_lblResult = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QLineEdit *m_edtInput = nullptr;
    QTimer *m_TimerScan = nullptr;
};

// The partner programme's transfer dialog: the old card, the scanned new card and the points
// to carry over; "Doorgaan" sends the transfer.
class TfrmNewKolibriCard : public QDialog {
    Q_OBJECT

public:
    static constexpr int kScanGapMs = 300;

    // The transfer with new card and points.
    using Transfer = std::function<ServiceReply(const std::string &newCard, const std::string &points)>;

    TfrmNewKolibriCard(terminal::BarcodeHelper codec, const QString &oldCard, Transfer transfer,
                       QWidget *parent = nullptr);

    void TimerScanTimer();
    void btnContinueClick();

private:
    terminal::BarcodeHelper m_codec;
    Transfer m_transfer;
    QLabel *m_lblNewCard = nullptr;
    QLabel *m_lblPoints = nullptr;
    QLabel *m_lblResult = nullptr;
    QLineEdit *m_edtPoints = nullptr;
    QPushButton *m_btnContinue = nullptr;
    QPushButton *m_btnClose = nullptr;
    QTimer *m_TimerScan = nullptr;
    bool m_cardScanned = false;
};

} // namespace transactions::cards
