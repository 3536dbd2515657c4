/*
 * Places the card's name and the optional second line from the saved layout and the project's
 * rule. The name is measured first so it can be aligned or centred.
 */
#include "CardPrintPlan.h"

#include "CardGeometry.h"

#include <ReplyList.h>

namespace devices {

std::vector<CardPrintLine> planCardPrint(const CardLayout &layout, const CardPrinterProjectRule &rule,
                                         const QString &name, const QString &secondLine, const CardTextWidth &width)
{
    const int fontSize = rule.fontSize > 0 ? rule.fontSize : layout.fontSize;
    const int nameWidth = width(name, fontSize);
    QPoint at(alignedLeft(layout.align, nameWidth, layout.margin), layout.posY);
    // The rule's overrides apply in order, later ones winning: nameTop, then the PosY text (only
    // when nameTop is set), then nameLeft, then printCentre.
    if (rule.nameTop >= 0) {
        at.setY(rule.nameTop);
        if (rule.nameTopFromPosY && layout.posYText)
            at.setY(protocol::readInt(*layout.posYText).value_or(kUnreadablePosYTop));
    }
    if (rule.nameLeft >= 0)
        at.setX(rule.nameLeft);
    // Example: printCentre 173 and a name 80 wide give x = 173 - 40 = 133.
    if (rule.printCentre >= 0)
        at.setX(rule.printCentre - nameWidth / 2);

    std::vector<CardPrintLine> lines{{name, printPosition(at), fontSize}};
    if (rule.printsSecondLine)
        lines.push_back({secondLine, printPosition({rule.secondLineLeft, rule.secondLineTop}), fontSize});
    return lines;
}

} // namespace devices
