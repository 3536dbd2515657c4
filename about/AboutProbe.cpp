/*
 * Reads the about box's facts from the running system: the compiled-in version, the program file's
 * name and date, the system name and the program folder's file-system sizes.
 */
#include "AboutProbe.h"

#include <QFileInfo>
#include <QStorageInfo>
#include <QSysInfo>

namespace about {

QString programVersion()
{
    return QString::fromLatin1(STAMPWISE_VERSION);
}

AboutFacts probeAboutFacts(const QString &programFile, const QString &programFolder)
{
    AboutFacts facts;
    facts.version = programVersion();
    const QFileInfo program(programFile);
    facts.programFileName = program.fileName();
    if (program.exists())
        facts.fileDate = program.lastModified().date();
    facts.systemName = QSysInfo::prettyProductName();
    const QStorageInfo storage(programFolder);
    // Otherwise drive stays empty and both sizes stay -1, which formatMegabytes shows as empty
    // text.
    if (storage.isValid() && storage.isReady()) {
        facts.drive = storage.rootPath();
        facts.freeBytes = storage.bytesAvailable();
        facts.totalBytes = storage.bytesTotal();
    }
    return facts;
}

} // namespace about
