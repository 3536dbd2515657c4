#pragma once

#include "SearchCustomerForm.h"

#include <CustomerService.h>
#include <TerminalSettings.h>

#include <QObject>
#include <QPointer>

#include <functional>

namespace customers {

// The customer search a click on the programme image opens, for projects that offer it: the
// extended form beside the main window, not waited for; it shows what it finds and chooses
// nothing, and goes when it is closed. An error while opening it shows in a message box.
class FreeStandingSearch : public QObject {
    Q_OBJECT
public:
    FreeStandingSearch(QWidget *image, CustomerService service, const terminal::TerminalSettings &settings,
                       std::function<SearchKeyboard()> keyboard, QWidget *window);

    void open();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CustomerService m_service;
    const terminal::TerminalSettings &m_settings;
    std::function<SearchKeyboard()> m_keyboard;
    QPointer<QWidget> m_window;
};

} // namespace customers
