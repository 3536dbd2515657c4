#pragma once

#include <QString>

namespace terminal {

// The folder the terminal keeps its files in: the folder of the executable, or $STAMPWISE_HOME
// when that is set (tests, several installations side by side).
class ProgramFolder {
public:
    explicit ProgramFolder(QString root);
    static ProgramFolder fromEnvironment();

    const QString &root() const { return m_root; }
    // A path below the program folder; `relative` uses '/'.
    QString path(const QString &relative) const;

    QString settingsFile() const;   // Settings/Settings.ini
    QString deploymentFile() const; // Settings/Deployment.ini
    QString traceFile() const;      // debug.txt
    QString connectionLog() const;  // conn.txt
    QString logFolder() const;      // log
    QString imagesFolder() const;   // images
    QString dbFolder() const;       // db
    // The idle-screen logo: settings/logo.bmp, else .jpg, else .png; empty when there is none.
    QString logoFile() const;

private:
    QString m_root;
};

} // namespace terminal
