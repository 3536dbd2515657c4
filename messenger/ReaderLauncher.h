#pragma once

#include <QString>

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
};

// The program file "lensreader" in the terminal's own folder, started without arguments.
class ProcessReaderLauncher : public ReaderLauncher
{
public:
    explicit ProcessReaderLauncher(QString programFile = {});
    pid_t launch() override;
    void end(pid_t pid) override;

private:
    QString m_programFile;
};

} // namespace messenger
