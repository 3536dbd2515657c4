/*
 * Catches any exception that escapes event delivery, passes it to the program-error handler, and
 * returns false so that the program keeps running.
 */
#include "StampwiseApplication.h"

#include <exception>

namespace terminal {

StampwiseApplication::StampwiseApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool StampwiseApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        m_errorHandler.handle(error);
    } catch (...) {
        m_errorHandler.handle("unknown", "unknown error");
    }
    return false;
}

} // namespace terminal
