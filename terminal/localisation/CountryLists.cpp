/*
 * Reads a language's compiled-in country file as UTF-8, one name per line in file order, trimming
 * each and dropping blank lines; an unknown id reads English.
 */
#include "CountryLists.h"

#include "LocalisationResources.h"

namespace terminal {

QStringList countryList(int language)
{
    using namespace localisation_detail;
    QStringList names;
    for (const QByteArray &line : resourceLines(QStringLiteral(":/countries/%1.txt").arg(languageFileCode(language)))) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

} // namespace terminal
