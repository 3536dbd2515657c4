#pragma once

#include <frame/TfrmBasicFooter.h>

class QCheckBox;

namespace terminal {

// The time-out dialog of the main window: one check box "Time out"; Ok or Enter keeps the
// choice, Cancel or Escape drops it.
class TfrmTimeout : public framework::TfrmBasicFooter {
    Q_OBJECT

public:
    explicit TfrmTimeout(bool timeoutOn, QWidget *parent = nullptr);
    bool timeoutOn() const;

private:
    QCheckBox *m_cbTimeout = nullptr;
};

} // namespace terminal
