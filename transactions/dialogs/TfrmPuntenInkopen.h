#pragma once

#include <frame/TfrmBasicFooter.h>

#include <functional>

class QLineEdit;

namespace transactions::dialogs {

// The points ordering dialog of the 65-series (286 × 153): a number of points; Ok asks, sends
// the order through `order` (true when the mail went out) and says it was sent, or that it
// failed, keeping the dialog open.
class TfrmPuntenInkopen : public framework::TfrmBasicFooter {
    Q_OBJECT
public:
    static constexpr int kWidth = 286;
    static constexpr int kHeight = 153;

    TfrmPuntenInkopen(int language, std::function<bool(int points)> order, QWidget *parent = nullptr);

protected:
    void enterReleased() override;

private:
    enum class Placed { Sent, NotAsked, Failed };
    // Sent: the dialog closes with Ok.
    Placed placeOrder();

    int m_language = 0;
    std::function<bool(int)> m_order;
    QLineEdit *m_edtPoints = nullptr;
};

} // namespace transactions::dialogs
