/*
 * Decides whether a messaging-programme booking may go ahead. Adding needs only a mobile or phone
 * number. Redeeming also needs a non-blank note, and every field a redemption is missing is listed
 * in one message.
 */
#include "KolibriRules.h"

#include <QStringList>

namespace projects::partners {

std::optional<QString> kolibriRefusal(bool add, const KolibriFields &f)
{
    const bool noNumber = f.mobile.isEmpty() && f.phone.isEmpty();
    if (add)
        return noNumber ? std::optional<QString>(kKolibriAskMobile) : std::nullopt;
    QStringList missing;
    if (f.note.trimmed().isEmpty())
        missing << QStringLiteral("Referentie");
    if (noNumber)
        missing << QStringLiteral("Telefoonnummer of mobiel nummer");
    if (missing.isEmpty())
        return std::nullopt;
    QString text = QStringLiteral("De volgende velden zijn verplicht bij verzilveren:");
    for (const QString &item : missing)
        text += QStringLiteral("\r\n") + item;
    return text;
}

} // namespace projects::partners
