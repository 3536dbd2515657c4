#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QWidget;

namespace terminal::panelstyle {

// Read-only fields are light grey, editable ones white; the text stays black (blue where an
// exception edits only a few fields) in both states, so read-only data stays legible.
inline const QColor kReadOnly(239, 239, 239);
inline const QColor kEditable(255, 255, 255);
inline const QColor kNavy(0, 0, 128);
inline const QColor kBlueText(0, 0, 255);

// Sets an edit field, list, check box or memo read-only (grey) or editable (white).
void setFieldEditable(QWidget *field, bool editable, bool blueText = false);
bool isFieldEditable(const QWidget *field);

// A label of the panels, named for captions and tests. Its text is shown as it is: names and notes
// come from the service, and markup in them must not change how the screen looks.
QLabel *makeLabel(QWidget *parent, const char *objectName, const QString &text = {});

// A label in a bold font of the given point size and colour.
void emphasise(QLabel *label, int pointSize, const QColor &colour);

} // namespace terminal::panelstyle
