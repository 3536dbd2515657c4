#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace terminal::localisation_detail {

// File name stem of a language's data files ("nl", "en", ...); English for an unknown id.
QString languageFileCode(int language);

// Lines of a compiled-in data file, without line ends; a final line end adds no empty line.
// Empty when the resource does not exist.
QList<QByteArray> resourceLines(const QString &path);

} // namespace terminal::localisation_detail
