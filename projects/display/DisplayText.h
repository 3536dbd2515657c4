#pragma once

#include <QChar>
#include <QString>

namespace projects {

inline constexpr int kDisplayLineLength = 20;

// Exactly 20 characters: the text cut to its first 20, or filled with blanks on the right.
QString displayLine(const QString &text);

// A number in the general format: up to 15 significant digits, no trailing zeros, the given
// decimal separator ("1", "1,5", "-0,25").
QString generalNumber(double value, QChar decimalSeparator = u',');

// The decimal separator of a language's numbers: "." in English (1), "," in the others.
QChar decimalSeparatorOf(int language);

// "Saldo: " + points + " punt", with "en" appended unless the points are exactly 1.
QString balanceLine(double points, QChar decimalSeparator = u',');

} // namespace projects
