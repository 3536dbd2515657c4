#pragma once

#include <ErrorReport.h>

#include <QApplication>

namespace reader {

// The reader's application object. An exception that escapes an event handler reaches
// notify(), which reports its message to the error-log service (when the report is on) and
// lets the program run on; nothing is shown.
class ReaderApplication : public QApplication
{
    Q_OBJECT

public:
    ReaderApplication(int &argc, char **argv);

    void setErrorReport(protocol::ErrorReportConfig config) { m_report = std::move(config); }
    bool notify(QObject *receiver, QEvent *event) override;

private:
    protocol::ErrorReportConfig m_report;
};

} // namespace reader
