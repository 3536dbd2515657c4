#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace framework {

// _mtMsg, _mtInfo, _mtDlg, _mtWarning, _mtDlgWarning.
enum class MessageType { Msg, Info, Dlg, Warning, DlgWarning };

// Everything one message dialog shows. Message, Information and Question fill it; callers
// that need another combination fill it themselves.
struct DialogRequest {
    static constexpr int kDefaultMessageWidth = 295;

    MessageType type = MessageType::Msg;
    QString text;
    // Empty: the program's title.
    QString caption;
    int messageWidth = kDefaultMessageWidth;
    // Placed just below this control when the window fits there; centred otherwise.
    QPointer<QWidget> target;
    bool showOk = true;
    bool showNo = false;
    bool showCancel = false;
    QString okCaption = QStringLiteral("Ok");
    QString noCaption = QStringLiteral("No");
    QString cancelCaption = QStringLiteral("Cancel");
    // Information only: closes by itself with Ok after this many seconds when above 0.
    int autoCloseSeconds = 0;
    // Return answers No, which is the default button: for a question whose Yes counts for good,
    // so that a habitual keypress does not give it.
    bool defaultNo = false;
};

} // namespace framework
