#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QPushButton;

namespace framework {

enum class FooterButton { None, Ok, No, Cancel };

// The Ok, No and Cancel buttons of a footer bar (objectNames btnOk, btnNo, btnCancel).
// Pressing one runs its handler, which may clear the continue flag to keep the window
// open; otherwise the window closes with Ok (1), No (7) or Cancel (2). At most one shown
// button is the default, drawn highlighted; Enter presses it.
class TPFooterButtons : public QWidget {
    Q_OBJECT
public:
    using ContinueHandler = std::function<void(bool &continueClosing)>;

    explicit TPFooterButtons(QWidget *parent = nullptr);

    void setShowBtnOk(bool show) { setShown(FooterButton::Ok, show); }
    void setShowBtnNo(bool show) { setShown(FooterButton::No, show); }
    void setShowBtnCancel(bool show) { setShown(FooterButton::Cancel, show); }
    bool showBtnOk() const { return isShown(FooterButton::Ok); }
    bool showBtnNo() const { return isShown(FooterButton::No); }
    bool showBtnCancel() const { return isShown(FooterButton::Cancel); }
    void setShown(FooterButton which, bool show);
    bool isShown(FooterButton which) const;

    void setBtnOkCaption(const QString &caption);
    void setBtnNoCaption(const QString &caption);
    void setBtnCancelCaption(const QString &caption);
    QString btnOkCaption() const;
    QString btnNoCaption() const;
    QString btnCancelCaption() const;

    void setOnOk(ContinueHandler handler) { m_handlers[index(FooterButton::Ok)] = std::move(handler); }
    void setOnNo(ContinueHandler handler) { m_handlers[index(FooterButton::No)] = std::move(handler); }
    void setOnCancel(ContinueHandler handler) { m_handlers[index(FooterButton::Cancel)] = std::move(handler); }

    // A hidden button cannot be the default; hiding the default leaves none.
    void setDefaultButton(FooterButton which);
    FooterButton defaultButton() const { return m_default; }
    // Tab: the next shown button in the order Ok, No, Cancel, Ok becomes the default.
    void moveDefaultToNext();

    QPushButton *button(FooterButton which) const;
    // Presses a button like a click: nothing when it is hidden or disabled.
    bool press(FooterButton which);
    // Enter: presses the default button when it is enabled.
    bool pressDefault();

private:
    static int index(FooterButton which) { return static_cast<int>(which) - 1; }
    void buttonClicked(FooterButton which);
    void updateDefaultLook();

    std::array<QPushButton *, 3> m_buttons{};
    std::array<bool, 3> m_shown{true, false, true};
    std::array<ContinueHandler, 3> m_handlers;
    FooterButton m_default = FooterButton::None;
};

} // namespace framework
