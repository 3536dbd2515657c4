#pragma once

#include <ProgramError.h>

#include <QApplication>

namespace terminal {

// The terminal's application object. An exception that escapes an event handler reaches
// notify(), which hands it to the program-error handler (trace and error-log report) and lets
// the program run on instead of ending it.
class StampwiseApplication : public QApplication {
    Q_OBJECT

public:
    StampwiseApplication(int &argc, char **argv);

    void setErrorHandler(mainloop::ProgramErrorHandler handler) { m_errorHandler = std::move(handler); }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    mainloop::ProgramErrorHandler m_errorHandler;
};

} // namespace terminal
