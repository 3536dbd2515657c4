/*
 * Wraps a QCommandLineParser with --help and --version and, for window programs, Qt's own options,
 * so the command line is judged before any application object exists. read parses the arguments
 * and then deals with help, version or an error itself, returning an exit code. It returns nothing
 * when the caller should go on and query isSet and value.
 */
#include "CommandLine.h"

#include "ExitCodes.h"
#include "ProgramVersion.h"

#include <array>

namespace framework::program {
namespace {

// One option Qt reads from the command line itself; takesValue says whether a value follows it.
struct QtOption {
    const char *name;
    bool takesValue;
};

// What QGuiApplication and QApplication read from the command line themselves.
constexpr std::array kQtOptions{
    QtOption{"platform", true},   QtOption{"platformpluginpath", true}, QtOption{"platformtheme", true},
    QtOption{"plugin", true},     QtOption{"qwindowgeometry", true},    QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true}, QtOption{"session", true},          QtOption{"display", true},
    QtOption{"geometry", true},   QtOption{"style", true},              QtOption{"stylesheet", true},
    QtOption{"qmljsdebugger", true}, QtOption{"reverse", false},        QtOption{"widgetcount", false},
    QtOption{"nograb", false},    QtOption{"dograb", false},            QtOption{"sync", false},
};

} // namespace

CommandLine::CommandLine(ProgramDescription program)
    : m_program(std::move(program)),
      m_exitCodes(::program::exitCodeHelp(m_program.exitCodes)),
      m_help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Shows this text.")),
      m_version({QStringLiteral("v"), QStringLiteral("version")}, QStringLiteral("Shows the program's version."))
{
    m_parser.setApplicationDescription(m_program.description);
    m_parser.addOption(m_help);
    m_parser.addOption(m_version);
    if (m_program.windowProgram) {
        // "-platform offscreen" reads as the long option it is for Qt.
        m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // Each option is registered hidden, so the parser accepts it instead of failing on an
        // unknown option and the help leaves it out.
        for (const QtOption &qt : kQtOptions) {
            QCommandLineOption option(QString::fromLatin1(qt.name), QStringLiteral("Qt's own option."));
            if (qt.takesValue)
                option.setValueName(QStringLiteral("value"));
            option.setFlags(QCommandLineOption::HiddenFromHelp);
            m_parser.addOption(option);
        }
    }
}

std::string CommandLine::helpText() const
{
    // The parser's first line names the executable as started (or a placeholder before the
    // application object); the program's file name reads the same from anywhere.
    QString text = m_parser.helpText();
    // Drops the parser's first line. Without a newline, indexOf gives -1 and the whole text stays.
    text = text.mid(text.indexOf(QLatin1Char('\n')) + 1);
    return "Usage: " + m_program.name.toStdString() + " [options]\n" + text.toStdString() + '\n' + m_exitCodes;
}

std::optional<int> CommandLine::read(const QStringList &arguments)
{
    const bool parsed = m_parser.parse(arguments);
    // Help and version are looked at before the parse result, and help before version.
    if (m_parser.isSet(m_help)) {
        std::fputs(helpText().c_str(), m_out);
        return ::program::kExitOk;
    }
    if (m_parser.isSet(m_version)) {
        std::fprintf(m_out, "%s\n", ::program::versionText(m_program.name.toStdString()).c_str());
        return ::program::kExitOk;
    }
    QString error;
    if (!parsed)
        error = m_parser.errorText();
    else if (!m_parser.positionalArguments().isEmpty())
        error = QStringLiteral("unexpected argument: ") + m_parser.positionalArguments().constFirst();
    if (error.isEmpty())
        return std::nullopt;
    // Writes "name: reason" and then the whole help text to m_err; the usage code is 2.
    std::fprintf(m_err, "%s: %s\n%s", qPrintable(m_program.name), qPrintable(error), helpText().c_str());
    return ::program::kExitUsage;
}

QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace framework::program
