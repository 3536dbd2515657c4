#include "DisplayText.h"

namespace projects {

QString displayLine(const QString &text)
{
    return text.left(kDisplayLineLength).leftJustified(kDisplayLineLength, u' ');
}

QString generalNumber(double value, QChar decimalSeparator)
{
    // 'g' with 15 digits drops trailing zeros; the display's values (balances in points, money
    // in hundredths) stay far below the point where it would switch to an exponent.
    QString text = QString::number(value, 'g', 15);
    text.replace(u'.', decimalSeparator);
    return text;
}

QChar decimalSeparatorOf(int language)
{
    return language == 1 ? u'.' : u',';
}

QString balanceLine(double points, QChar decimalSeparator)
{
    QString line = QStringLiteral("Saldo: ") + generalNumber(points, decimalSeparator) + QStringLiteral(" punt");
    if (points != 1.0)
        line += QStringLiteral("en");
    return line;
}

} // namespace projects
