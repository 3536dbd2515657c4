#pragma once

#include <ProgramFolder.h>

#include <QString>
#include <QStringList>

#include <optional>

namespace devices {

// The receipt layout files of the folder db: header, sub and footer lines (plain text in
// Windows-1252, one receipt line per file line) and the logo ticket.bmp.
class ReceiptFiles {
public:
    explicit ReceiptFiles(const terminal::ProgramFolder &folder);

    const QString &folder() const { return m_db; }
    QString header() const;
    QString sub() const;
    QString footer() const;
    QString logo() const;

private:
    QString m_db;
};

// The footer when db/footer is absent.
inline constexpr char16_t kDefaultFooter[] = u"Bedankt en tot ziens";

// The file's lines, or nothing when it is missing or unreadable.
std::optional<QStringList> readLines(const QString &path);
// Writes one line per entry (replacing the file); false with the reason when it fails.
bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);

} // namespace devices
