/*
 * Sizing rules of the message dialog: it splits the text into lines, pads short texts, picks a
 * font size, and derives window width and height from pixel sizes the caller measures. Nothing
 * here touches a widget.
 */
#include "MessageText.h"

#include <QRegularExpression>

#include <algorithm>

namespace framework::message {

QStringList splitLines(const QString &text)
{
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // "a\nb\n" splits into "a", "b", "" and the trailing empty line is dropped.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

Arrangement arrange(const QString &text)
{
    Arrangement result;
    result.lines = splitLines(text);
    // One line becomes two and stays centred; two lines become three and so are left-aligned.
    if (result.lines.size() < 3)
        result.lines.prepend(QString());
    result.leftAligned = result.lines.size() > 2;
    return result;
}

int fontPoints(const QString &text)
{
    return text.size() > kLongTextLength ? kLongTextFontPoints : kFontPoints;
}

int normalizedWidth(int width, int screenWidth)
{
    return (width <= kMinMessageWidth || width >= screenWidth) ? kMinMessageWidth : width;
}

Width windowWidth(int messageWidth, int widestLine, int screenWidth)
{
    Width result;
    const int w = std::max(messageWidth, widestLine);
    // The window starts at 431: w = 300 gives 350 and the window stays 431; w = 500 gives 550.
    if (result.window < w + kSideRoom)
        result.window = w + kSideRoom;
    if (screenWidth > 0 && result.window > screenWidth) {
        // Screen 1000 and w = 1200: 1250 is capped to 1000.
        result.window = std::max(kMinWidth, screenWidth);
        result.cappedByScreen = true;
    }
    return result;
}

Height windowHeight(int textHeight, int screenHeight)
{
    Height result;
    // Text up to 67 pixels high keeps the start height of 199. On an 800-pixel screen, 600 gives
    // 732, and 700 (above 630) scrolls at 730.
    if (textHeight <= kStartHeight - kChromeHeight)
        return result;
    if (textHeight > screenHeight - kScrollLimit) {
        result.scrollBar = true;
        result.window = screenHeight - kScrolledRoom;
    } else {
        result.window = textHeight + kChromeHeight;
    }
    return result;
}

} // namespace framework::message
