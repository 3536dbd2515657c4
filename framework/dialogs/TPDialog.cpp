/*
 * Routes every message of the program through one TPDialog instance and its shared TfrmDialog
 * window. The static helpers fill a DialogRequest and pass it to execute. execute records the
 * request and clears any busy cursor. It then returns a queued test answer or prepares and runs
 * the window modally. The language is kept on the instance and is used both for the Question
 * captions and for the window's clipboard hint.
 */
#include "TPDialog.h"

#include "DialogTexts.h"
#include "TfrmDialog.h"

#include <QApplication>

#include <exception>
#include <memory>

namespace framework {
namespace {

// Yes and No in the dialogs' language.
DialogRequest questionRequest(const QString &text, QWidget *target, bool defaultNo)
{
    const QuestionCaptions captions = questionCaptions(TPDialog::language());
    DialogRequest request;
    request.type = MessageType::Dlg;
    request.text = text;
    request.target = target;
    request.showNo = true;
    request.okCaption = captions.yes;
    request.noCaption = captions.no;
    request.defaultNo = defaultNo;
    return request;
}

} // namespace

TPDialog &TPDialog::instance()
{
    // Kept until the program ends and deliberately never destroyed: its window must not be
    // deleted after the application object is gone.
    static auto *dialog = new TPDialog;
    return *dialog;
}

int TPDialog::Message(const QString &text, QWidget *target)
{
    DialogRequest request;
    request.type = MessageType::Msg;
    request.text = text;
    request.target = target;
    return instance().execute(request);
}

int TPDialog::Information(const QString &text, int seconds, QWidget *target)
{
    DialogRequest request;
    request.type = MessageType::Info;
    request.text = text;
    request.target = target;
    request.autoCloseSeconds = seconds;
    return instance().execute(request);
}

int TPDialog::Question(const QString &text, QWidget *target)
{
    return instance().execute(questionRequest(text, target, false));
}

int TPDialog::QuestionDefaultNo(const QString &text, QWidget *target)
{
    return instance().execute(questionRequest(text, target, true));
}

int TPDialog::Show(const DialogRequest &request)
{
    return instance().execute(request);
}

void TPDialog::setLanguage(int language)
{
    instance().m_language = language;
}

int TPDialog::language()
{
    return instance().m_language;
}

void TPDialog::setNextAnswer(int result)
{
    instance().m_answers.push_back(result);
}

void TPDialog::clearNextAnswers()
{
    instance().m_answers.clear();
}

QList<DialogRequest> TPDialog::recentRequests()
{
    return instance().m_recent;
}

void TPDialog::clearRecentRequests()
{
    instance().m_recent.clear();
}

int TPDialog::execute(const DialogRequest &request)
{
    m_recent.append(request);
    // Only the newest kRecentRequests entries are kept, and the request is recorded even when a
    // queued answer skips the window.
    while (m_recent.size() > kRecentRequests)
        m_recent.removeFirst();
    // Override cursors stack, so each pushed cursor, such as a wait cursor, is popped until none
    // is left and the dialog shows the normal pointer.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();

    // A queued answer also becomes lastResult, just as if the dialog had returned it.
    if (!m_answers.empty()) {
        m_lastResult = m_answers.front();
        m_answers.pop_front();
        return m_lastResult;
    }

    // A message raised while another one shows (a timer, a device) gets a window of its own.
    std::unique_ptr<TfrmDialog> nested;
    TfrmDialog *window = m_window;
    // The shared window is created on first need and never deleted. When it is already showing,
    // the nested window lives only for this call and is deleted when execute returns.
    if (!window)
        window = m_window = new TfrmDialog;
    else if (window->isVisible())
        window = (nested = std::make_unique<TfrmDialog>()).get();

    try {
        window->prepare(request, m_language);
        m_lastResult = window->exec();
    } catch (const std::exception &) {
        // A failure while showing keeps the last result.
    }
    return m_lastResult;
}

} // namespace framework
