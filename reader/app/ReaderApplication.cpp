/*
 * Catches any exception that escapes event delivery, reports its message through the configured
 * error report, and returns false for that event instead of letting the exception end the program.
 */
#include "ReaderApplication.h"

#include <ReaderErrorReport.h>

#include <exception>

namespace reader {

ReaderApplication::ReaderApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool ReaderApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        protocol::ReportProgramError(m_report, kReportProject, error.what());
    } catch (...) {
        protocol::ReportProgramError(m_report, kReportProject, "unknown error");
    }
    return false;
}

} // namespace reader
