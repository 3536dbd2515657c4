#include "ProfXTexts.h"

namespace projects::partners {

QString profXWaitingText(int language)
{
    return language == 0 ? QStringLiteral("Wachten op pas scan") : QStringLiteral("Waiting for card scan");
}

QString profXReceivedText(int language, int amount)
{
    return language == 0 ? QStringLiteral("Ontvangen waarde: %1, wacht op scannen barcode").arg(amount)
                         : QStringLiteral("Received amount: %1, waiting for scanning barcode").arg(amount);
}

QString profXEntryText(int amount, bool centsEntry)
{
    if (!centsEntry)
        return QString::number(amount);
    return QStringLiteral("%1,%2").arg(amount / 100).arg(amount % 100, 2, 10, QLatin1Char('0'));
}

} // namespace projects::partners
