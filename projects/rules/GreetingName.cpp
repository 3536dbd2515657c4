/*
 * Builds the name used to greet a customer: a gender title in Dutch or English followed by the
 * name addition and the name; any gender index other than 1 or 2 falls back to welcomeName.
 */
#include "GreetingName.h"

#include <QStringList>

namespace projects {

QString greetingName(const terminal::CustomerData &customer, int language)
{
    // Only language 0 gets the Dutch titles; every other id gets the English ones.
    const bool dutch = language == 0;
    QString title;
    if (customer.genderIndex == 1)
        title = dutch ? QStringLiteral("meneer") : QStringLiteral("Mr.");
    else if (customer.genderIndex == 2)
        title = dutch ? QStringLiteral("mevrouw") : QStringLiteral("Mrs.");
    else
        return terminal::welcomeName(customer);

    QStringList parts{title};
    // Blank parts are skipped, so a missing name addition leaves no double space.
    for (const QString &part : {customer.nameAdd, customer.name})
        if (!part.trimmed().isEmpty())
            parts.append(part.trimmed());
    return parts.join(QLatin1Char(' '));
}

} // namespace projects
