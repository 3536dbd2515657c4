#pragma once

#include <QString>

namespace framework {

struct QuestionCaptions {
    QString yes;
    QString no;
};

// Yes and No of a question by language id; languages without own words use English.
QuestionCaptions questionCaptions(int language);
// Hint of the message dialog's clipboard button.
QString clipboardHint(int language);

} // namespace framework
