/*
 * Builds the texts shown for till amounts on the waiting screen and the status line. Language 0
 * gives Dutch, and any other value gives English.
 */
#include "ProfXTexts.h"

namespace projects::partners {

QString profXWaitingText(int language)
{
    return language == 0 ? QStringLiteral("Wachten op pas scan") : QStringLiteral("Waiting for card scan");
}

QString profXReceivedText(int language, const QString &amount)
{
    // The amount is inserted unchanged through %1, so the caller decides its format.
    return language == 0 ? QStringLiteral("Ontvangen waarde: %1, wacht op scannen barcode").arg(amount)
                         : QStringLiteral("Received amount: %1, waiting for scanning barcode").arg(amount);
}

QString profXRefusedText(int language, const QString &amount)
{
    return language == 0 ? QStringLiteral("Bedrag van de kassa geweigerd: %1 is meer dan het maximum").arg(amount)
                         : QStringLiteral("Till amount refused: %1 is above the maximum").arg(amount);
}

QString profXExpiredText(int language, const QString &amount)
{
    return language == 0 ? QStringLiteral("Bedrag van de kassa vervallen: %1, geen pas gescand").arg(amount)
                         : QStringLiteral("Till amount expired: %1, no card scanned").arg(amount);
}

QString profXDirectionRefusedText(int language, const QString &amount)
{
    return language == 0 ? QStringLiteral("Bedrag van de kassa niet geboekt: %1 kan niet op deze pas").arg(amount)
                         : QStringLiteral("Till amount not booked: %1 cannot be booked on this card").arg(amount);
}

QString profXEntryText(int amount, bool centsEntry)
{
    // In whole-number entry the amount is shown as received, so 250 becomes "250".
    if (!centsEntry)
        return QString::number(amount);
    // Cents entry splits the amount: 12345 becomes "123,45" and 5 becomes "0,05", with the
    // remainder zero-padded to two digits.
    return QStringLiteral("%1,%2").arg(amount / 100).arg(amount % 100, 2, 10, QLatin1Char('0'));
}

} // namespace projects::partners
