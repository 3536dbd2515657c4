// make_code_frames: writes PNG camera frames that show one code, for lensreader --frames.
//   make_code_frames --text 6001234567 --format QRCode --out /tmp/card-frames [--count 3] [--module 4]
#include "CodeFrames.h"

#include <QCommandLineParser>
#include <QDir>
#include <QCoreApplication>

#include <cstdio>

// Renders one frame and saves the same image `--count` times under numbered names.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes PNG frames showing one code, for lensreader --frames."));
    parser.addHelpOption();
    const QCommandLineOption text(QStringLiteral("text"), QStringLiteral("The code's text."), QStringLiteral("text"));
    const QCommandLineOption format(QStringLiteral("format"),
                                    QStringLiteral("QRCode, Code128, Code93, ITF, EAN13, ... (default QRCode)."),
                                    QStringLiteral("format"), QStringLiteral("QRCode"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("The folder to write to."), QStringLiteral("folder"));
    const QCommandLineOption count(QStringLiteral("count"), QStringLiteral("How many frames (default 3)."),
                                   QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption module(QStringLiteral("module"), QStringLiteral("Pixels per module (default 4)."),
                                    QStringLiteral("px"), QStringLiteral("4"));
    parser.addOptions({text, format, out, count, module});
    // process() prints help or an error for unknown options and exits on its own.
    parser.process(app);
    // Exit code 2 means a usage or encoding error; exit code 1 means a file could not be created
    // or written.
    if (!parser.isSet(text) || !parser.isSet(out)) {
        std::fputs("make_code_frames: --text and --out are needed\n", stderr);
        return 2;
    }

    reader::frames::CodeFrame recipe;
    recipe.text = parser.value(text);
    recipe.format = parser.value(format);
    // The option defaults to 4 px here, not the recipe's 3. A non-number becomes 0, which
    // codeFrame raises to 1.
    recipe.module = parser.value(module).toInt();
    QString error;
    const QImage frame = reader::frames::codeFrame(recipe, &error);
    if (frame.isNull()) {
        std::fprintf(stderr, "make_code_frames: %s\n", qPrintable(error));
        return 2;
    }
    // The code is encoded once, before the folder is created, so a bad format or text leaves
    // nothing on disk.
    const QDir folder(parser.value(out));
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "make_code_frames: cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    // A non-number or a value below 1 still writes one frame.
    const int frames = std::max(1, parser.value(count).toInt());
    for (int i = 1; i <= frames; ++i) {
        // The index is padded to four digits, for example frame-0001.png, and save() takes the PNG
        // format from the suffix.
        const QString file = folder.filePath(QStringLiteral("frame-%1.png").arg(i, 4, 10, QLatin1Char('0')));
        if (!frame.save(file)) {
            std::fprintf(stderr, "make_code_frames: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    std::printf("%d frames in %s\n", frames, qPrintable(folder.path()));
    return 0;
}
