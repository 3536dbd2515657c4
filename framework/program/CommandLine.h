#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <vector>
#include <optional>
#include <string>

namespace framework::program {

// What `--help` says about a program.
struct ProgramDescription {
    QString name;        // the program file's name: "stampwise"
    QString description; // one sentence
    std::vector<int> exitCodes;
    // A window program also takes Qt's own options (-platform, -style, -display, ...), which its
    // application object reads later; they are accepted and not listed in the help.
    bool windowProgram = false;
};

// The command line of a Qt program: its own options plus --help and --version. Read before the
// application object, so that --help, --version and a wrong command line need no display.
class CommandLine {
public:
    explicit CommandLine(ProgramDescription program);

    void addOption(const QCommandLineOption &option) { m_parser.addOption(option); }

    // The exit code when the program should end now: 0 after --help or --version (their text on
    // standard output), the usage code after a wrong command line (the reason and the help on
    // standard error). Nothing when the program goes on. `arguments` starts with the program.
    std::optional<int> read(const QStringList &arguments);

    bool isSet(const QCommandLineOption &option) const { return m_parser.isSet(option); }
    QString value(const QCommandLineOption &option) const { return m_parser.value(option); }
    std::string helpText() const;

    // Where the texts go; tests catch them.
    void setOutput(std::FILE *out, std::FILE *err)
    {
        m_out = out;
        m_err = err;
    }

private:
    ProgramDescription m_program;
    std::string m_exitCodes;
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    std::FILE *m_out = stdout;
    std::FILE *m_err = stderr;
};

// The raw command line as a list, before any application object exists.
QStringList argumentList(int argc, char **argv);

} // namespace framework::program
