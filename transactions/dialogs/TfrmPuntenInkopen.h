#pragma once

#include <frame/TfrmBasicFooter.h>

#include <functional>

class QLineEdit;

namespace transactions::dialogs {

// The points ordering dialog of the 65-series (286 × 153): a number of points; Ok asks, sends
// the order through `order` and says it was sent. The order's outcome is not checked.
class TfrmPuntenInkopen : public framework::TfrmBasicFooter {
    Q_OBJECT
public:
    static constexpr int kWidth = 286;
    static constexpr int kHeight = 153;

    TfrmPuntenInkopen(int language, std::function<void(int points)> order, QWidget *parent = nullptr);

protected:
    void enterReleased() override;

private:
    // True when the order went out (the dialog then closes with Ok).
    bool placeOrder();

    std::function<void(int)> m_order;
    QLineEdit *m_edtPoints = nullptr;
};

} // namespace transactions::dialogs
