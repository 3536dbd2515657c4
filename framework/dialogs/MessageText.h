#pragma once

#include <QString>
#include <QStringList>

namespace framework {

// The sizing rules of the message dialog, free of widgets.
namespace message {

inline constexpr int kMinWidth = 431;
inline constexpr int kStartHeight = 199;
inline constexpr int kSideRoom = 50;        // window width = text width + this
inline constexpr int kChromeHeight = 132;   // window height = text height + this
inline constexpr int kScrollLimit = 170;    // taller text than screen height - this scrolls
inline constexpr int kScrolledRoom = 70;    // a scrolling window is screen height - this high
inline constexpr int kMinMessageWidth = 290;
inline constexpr int kLongTextLength = 3000;
inline constexpr int kFontPoints = 10;
inline constexpr int kLongTextFontPoints = 8;

// The text as lines (CR LF, CR or LF); a final line break adds no empty line.
QStringList splitLines(const QString &text);

struct Arrangement {
    QStringList lines;
    bool leftAligned = false;
};
// Fewer than 3 lines get one empty line on top; more than 2 lines are then left-aligned.
Arrangement arrange(const QString &text);

// 10 points, or 8 for texts longer than 3000 characters.
int fontPoints(const QString &text);

// A width of 290 or less, or not less than the screen width, becomes 290.
int normalizedWidth(int width, int screenWidth);

struct Width {
    int window = kMinWidth;
    bool cappedByScreen = false; // the text then wraps at the window width
};
// w = max(message width, widest line); the window grows to w + 50 (never past the screen).
Width windowWidth(int messageWidth, int widestLine, int screenWidth);

struct Height {
    int window = kStartHeight;
    bool scrollBar = false;
};
// textHeight = line height x lines. Taller than the start's text area: h + 132, or with a
// scroll bar screen height - 70 when h is above screen height - 170.
Height windowHeight(int textHeight, int screenHeight);

} // namespace message

} // namespace framework
