#pragma once

#include "TPFooterButtons.h"
#include "TPFooterbar.h"
#include "TfrmBasic.h"

class QKeyEvent;

namespace framework {

// A TfrmBasic with a footer bar. Shown modally its background is RGB 234, 234, 255.
//
// Keys, seen before any control of the window: Enter, on release, presses the enabled
// default footer button (in an editable multi-line field only with Ctrl); a release counts
// only after its press was seen here, so the Enter that opened the window does not answer it.
// Escape presses Cancel when shown, else No when shown. Tab moves the default to the next
// shown button (Ok, No, Cancel, Ok) and moves the focus as usual.
class TfrmBasicFooter : public TfrmBasic {
    Q_OBJECT
public:
    static constexpr QColor kModalBackground{234, 234, 255};

    explicit TfrmBasicFooter(QWidget *parent = nullptr);

    TPFooterbar *footerBar() const { return m_footerBar; }
    TPFooterButtons *footer() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // Key actions; the message dialog answers differently.
    virtual void enterReleased();
    virtual void escapePressed();
    virtual void escapeReleased() {}
    virtual void tabPressed();

private:
    bool handleKey(QWidget *receiver, QKeyEvent *event);
    bool inMultiLineField() const;

    TPFooterbar *m_footerBar = nullptr;
    bool m_enterDown = false;
};

} // namespace framework
