#pragma once

#include <ErrorReport.h>

#include <QString>

#include <string>

namespace protocol {
struct DeploymentConfig;
}

namespace terminal {
class ProgramFolder;
}

namespace reader {

inline constexpr char kProduct[] = "lensreader";
// The project the reader's reports name: it serves every project.
inline constexpr char kReportProject[] = "0";

struct ReaderReportSetup {
    protocol::ErrorReportConfig config; // enabled only with a valid access code
    QString note;                       // why the report is off, when it is off for a fault
};

// The reader's error report from the installation's Settings/Deployment.ini: [Reader]
// ErrorReportCode, the service's access code (15 letters; no code, no report), and
// [Reader] ErrorReportHost, the error-log service (the [Service] Host when not given).
ReaderReportSetup readerErrorReportFor(const protocol::DeploymentConfig &deployment, std::string programFolder);

// The same read from the program folder's deployment file. A missing file switches the report
// off quietly; an unreadable, faulty or too open file (group or others may read it) switches it
// off with a note.
ReaderReportSetup loadReaderErrorReport(const terminal::ProgramFolder &folder);

} // namespace reader
