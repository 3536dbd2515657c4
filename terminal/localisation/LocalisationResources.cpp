#include "LocalisationResources.h"

#include "Language.h"

#include <QFile>

#include <array>

// The plain tables and country lists come from localisation.qrc, compiled into this static
// library; naming its initialiser here keeps the linker from dropping it.
static void initLocalisationResources()
{
    Q_INIT_RESOURCE(localisation);
}

namespace terminal::localisation_detail {
namespace {

constexpr std::array<const char16_t *, kLanguageCount> kFileCodes{u"nl", u"en", u"hr", u"sl", u"de", u"fr", u"it"};

} // namespace

QString languageFileCode(int language)
{
    return QString::fromUtf16(kFileCodes[static_cast<std::size_t>(isKnownLanguage(language) ? language : kEnglish)]);
}

QList<QByteArray> resourceLines(const QString &path)
{
    static const bool initialised = (initLocalisationResources(), true);
    (void)initialised;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray &line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return lines;
}

} // namespace terminal::localisation_detail
