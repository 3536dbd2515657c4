#pragma once

#include <QString>

#include <sys/types.h>

namespace terminal::mainloop {

// A folder only this user can reach, for the terminal's local sockets (the single instance, the
// messenger to the camera reader). Another local user who could create or replace a socket
// there could pose as the terminal or read what is sent to it.
struct PrivateFolder {
    QString path;  // set when the folder is fit for use
    QString error; // why it was refused, naming the folder

    bool ok() const { return error.isEmpty(); }
};

// $XDG_RUNTIME_DIR when it names such a folder; else "stampwise-<uid>" in the temporary folder,
// created with mode 0700 when it is missing. A folder that is a symbolic link, belongs to
// another user or lets others in is refused.
PrivateFolder userRuntimeFolder();
// The same choice with the inputs given (tests).
PrivateFolder userRuntimeFolder(const QString &runtimeDir, const QString &tempDir, uid_t uid);

// The path of the local socket `name` in the user's runtime folder; empty when it was refused.
QString userSocketPath(const QString &name);

} // namespace terminal::mainloop
