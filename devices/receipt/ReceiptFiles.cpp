/*
 * Resolves the receipt layout files to paths inside the db folder and moves them between disk and
 * QStringList through the wire code page. readLines yields nothing when the file cannot be opened
 * and strips a trailing carriage return from each line, so CRLF and LF files read alike;
 * writeLines ends every line with a line feed.
 */
#include "ReceiptFiles.h"

#include <CodePage.h>

#include <QFile>
#include <QSaveFile>

namespace devices {

ReceiptFiles::ReceiptFiles(const terminal::ProgramFolder &folder) : m_db(folder.dbFolder()) {}

QString ReceiptFiles::header() const { return m_db + QStringLiteral("/header"); }
QString ReceiptFiles::sub() const { return m_db + QStringLiteral("/sub"); }
QString ReceiptFiles::footer() const { return m_db + QStringLiteral("/footer"); }
QString ReceiptFiles::logo() const { return m_db + QStringLiteral("/ticket.bmp"); }

std::optional<QStringList> readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QStringList lines = terminal::fromWire(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))
                            .split(QLatin1Char('\n'));
    // A final line break ends the last line; it does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    std::string bytes;
    for (const QString &line : lines) {
        bytes += terminal::toWire(line);
        bytes += '\n';
    }
    QSaveFile file(path);
    // Each step runs only if the one before succeeded; without commit QSaveFile discards its
    // temporary file, leaving the old file untouched.
    const bool ok = file.open(QIODevice::WriteOnly)
                    && file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size())
                    && file.commit();
    if (!ok && error)
        *error = file.errorString();
    return ok;
}

} // namespace devices
