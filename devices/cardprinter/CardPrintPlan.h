#pragma once

#include "CardLayout.h"
#include "CardPrinterProjectRules.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

namespace devices {

// One text on the printed card: where it starts (top left, printer units of kCardPrintDpi) and
// its font size in points.
struct CardPrintLine {
    QString text;
    QPoint at;
    int fontSize = 0;
    bool operator==(const CardPrintLine &) const = default;
};

// The width of a text in preview pixels at a font size (the layout's font otherwise).
using CardTextWidth = std::function<int(const QString &text, int fontSize)>;

// What PrintCard puts on the card: the name placed by the layout's alignment and the project's
// exceptions, and for projects that print it the second line.
std::vector<CardPrintLine> planCardPrint(const CardLayout &layout, const CardPrinterProjectRule &rule,
                                         const QString &name, const QString &secondLine, const CardTextWidth &width);

} // namespace devices
