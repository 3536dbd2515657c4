#pragma once

#include "AboutFacts.h"

namespace about {

// The facts of this workstation: the program file's name and date, the system's name and
// version, the size and free space of the program folder's file system; the version compiled in.
AboutFacts probeAboutFacts(const QString &programFile, const QString &programFolder);

// The program's version, a.b.c.d, as the build set it.
QString programVersion();

} // namespace about
