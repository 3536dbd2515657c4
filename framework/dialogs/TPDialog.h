#pragma once

#include "DialogRequest.h"

#include <QList>
#include <QString>

#include <deque>

class QWidget;

namespace framework {

class TfrmDialog;

// The program's message dialogs. One TPDialog and one dialog window exist per program, both
// created on first use and kept; every message sets the window up afresh. Each call resets
// the mouse cursor, shows the dialog modally and returns its result:
//   Message      "Ok"                      -> 1
//   Information  "Ok", closes itself after `seconds` when above 0 -> 1
//   Question     Yes / No by language      -> 1 Yes, 7 No, 2 Escape or the bar's Exit
//   QuestionDefaultNo  the same, but Return answers No
// The dialogs play no sound; callers play one where they need it.
class TPDialog {
public:
    static TPDialog &instance();

    static int Message(const QString &text, QWidget *target = nullptr);
    static int Information(const QString &text, int seconds, QWidget *target = nullptr);
    static int Question(const QString &text, QWidget *target = nullptr);
    static int QuestionDefaultNo(const QString &text, QWidget *target = nullptr);
    // Any other combination of type, buttons and captions.
    static int Show(const DialogRequest &request);

    // Language id of the Question captions and the clipboard hint (0 Dutch, 1 English, ...).
    static void setLanguage(int language);
    static int language();

    // Test seams. A queued answer is returned by the next dialog without showing it; answers
    // are used in the order queued. The last requests (shown or answered) are kept.
    static void setNextAnswer(int result);
    static void clearNextAnswers();
    static QList<DialogRequest> recentRequests();
    static void clearRecentRequests();

    int execute(const DialogRequest &request);
    int lastResult() const { return m_lastResult; }
    // The shared window; nullptr until the first message is shown.
    TfrmDialog *dialogWindow() const { return m_window; }

private:
    TPDialog() = default;

    static constexpr int kRecentRequests = 20;

    TfrmDialog *m_window = nullptr;
    int m_lastResult = 0;
    int m_language = 1;
    std::deque<int> m_answers;
    QList<DialogRequest> m_recent;
};

} // namespace framework
