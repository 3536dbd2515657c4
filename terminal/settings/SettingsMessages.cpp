/*
 * Builds the two user-facing failure messages. One is a fixed English invalid-project text. The
 * other is a settings-failure text picked from a seven-entry table by language id: the head and
 * tail wrap the title, and the error code and the caller's failure text are appended after a blank
 * line.
 */
#include "SettingsMessages.h"

#include <array>

namespace terminal {
namespace {

struct FailureText {
    const char16_t *head; // before the title
    const char16_t *tail; // after the title
};

// By language id. French (5) has no text of its own and shows the English one.
constexpr std::array<FailureText, 7> kSettingsFailure = {{
    {u"Ongeldig project of verbindingsfout.\r\n", u" wordt afgesloten."},
    {u"Invalid project or connection error.\r\n", u" will be terminated."},
    {u"Nevažeci projekat ili greška u vezi.\r\n", u" bice prekinut."},
    {u"Napacen projekt ali napaka v povezavi.\r\n", u" projekt bo koncan."},
    {u"ungültiger Entwurf oder Verbindungsproblem.\r\n", u" wird beendet."},
    {u"Invalid project or connection error.\r\n", u" will be terminated."},
    {u"Sessione non valida o errore di connessione.\r\n", u" verrà chiuso"},
}};

} // namespace

QString invalidProjectMessage(const QString &title)
{
    return QStringLiteral("Invalid project.\r\n") + title + QStringLiteral(" will be terminated.");
}

QString settingsFailureMessage(int language, const QString &title, const QString &failureText)
{
    // Any id outside 0 to 6 falls back to entry 1, the English text; for example, language 9 or -1
    // both give the English head and tail.
    const FailureText &text = kSettingsFailure[language >= 0 && language < 7 ? static_cast<std::size_t>(language) : 1];
    return QString::fromUtf16(text.head) + title + QString::fromUtf16(text.tail)
        + QStringLiteral("\r\n\r\nError code: 1025\r\n\r\n") + failureText;
}

} // namespace terminal
