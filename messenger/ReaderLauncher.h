#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace messenger {

// Starts and ends the camera reader's process for the terminal.
class ReaderLauncher
{
public:
    virtual ~ReaderLauncher() = default;
    // The started process's id; 0 when it could not be started.
    virtual pid_t launch() = 0;
    // Ends the process started as `pid`; failures are ignored.
    virtual void end(pid_t pid) = 0;
    // Whether the process started as `pid` still runs.
    virtual bool running(pid_t pid) const;
};

// The program file "lensreader" in the terminal's own folder. It is started without arguments,
// unless the environment variable STAMPWISE_READER_ARGS gives some (tests and the demo hand the
// reader a file source that way).
class ProcessReaderLauncher : public ReaderLauncher
{
public:
    explicit ProcessReaderLauncher(QString programFile = {}, QStringList arguments = argumentsFromEnvironment());
    static QStringList argumentsFromEnvironment();
    pid_t launch() override;
    void end(pid_t pid) override;

private:
    QString m_programFile;
    QStringList m_arguments;
};

} // namespace messenger
