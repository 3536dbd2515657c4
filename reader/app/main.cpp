/*
 * Starts lensreader. It parses the command line before any Qt application exists. When the options
 * end the program (help, version, bad input), it prints their texts and returns the code.
 * Otherwise it builds the application, names it and hands over to runReader.
 */
#include "ReaderApplication.h"
#include "ReaderProgram.h"

#include <ReaderOptions.h>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Read before the application object exists: --help and --version need no screen.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const reader::ReaderOptions options = reader::parseReaderOptions(arguments);
    if (options.exitCode) {
        std::fputs(qPrintable(options.output), stdout);
        std::fputs(qPrintable(options.error), stderr);
        return *options.exitCode;
    }

    // Made only after parsing, so a bare --help never needs a display.
    reader::ReaderApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lensreader"));
    return reader::runReader(app, options);
}
