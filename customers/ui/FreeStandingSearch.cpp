/*
 * Turns a left-button release on the image into a customer search that opens beside the window
 * without waiting, if the project's customer records rule allows it. The constructor hooks the
 * event filter. open() builds the extended form in results-only mode, gives it the current
 * keyboard and shows it, and the form deletes itself when it finishes.
 */
#include "FreeStandingSearch.h"

#include "TfrmSearchCustomerExt.h"

#include <CustomerRules.h>

#include <dialogs/TPDialog.h>

#include <QMouseEvent>
#include <QWidget>

#include <exception>
#include <memory>

namespace customers {

FreeStandingSearch::FreeStandingSearch(QWidget *image, CustomerService service,
                                       const terminal::TerminalSettings &settings,
                                       std::function<SearchKeyboard()> keyboard, QWidget *window)
    : QObject(image), m_service(std::move(service)), m_settings(settings), m_keyboard(std::move(keyboard)),
      m_window(window)
{
    // Without this filter, clicks on the image never reach open(). The object is the image's
    // child, so it is destroyed with it.
    image->installEventFilter(this);
}

bool FreeStandingSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
        && customerRecordsRule(m_settings.ProjectCode).freeStandingSearch)
        open();
    // The click is passed on to the base filter, so the image still gets the event.
    return QObject::eventFilter(watched, event);
}

void FreeStandingSearch::open()
{
    try {
        auto form =
            std::make_unique<TfrmSearchCustomerExt>(m_service, m_settings.ProjectCode, m_settings.LanguageId, m_window);
        form->setResultsOnly();
        if (m_keyboard)
            form->setKeyboard(m_keyboard());
        // Closed by Cancel or the window bar, it goes.
        connect(form.get(), &QDialog::finished, form.get(), &QObject::deleteLater);
        // The pointer is released only after deleteLater is connected. If anything before this
        // throws, the unique_ptr still frees the form.
        form.release()->show();
    } catch (const std::exception &error) {
        framework::TPDialog::Message(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace customers
