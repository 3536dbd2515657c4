#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <string>

namespace about {

// The terminal's editions, told apart by a word in the program file's name.
enum class Edition { Standard, Harbourline, Dealtree };

// What the about box is filled from: the program, the system and the station.
struct AboutFacts {
    QString title;           // the application title
    QString version;         // four parts, a.b.c.d; empty when unknown
    QDate fileDate;          // the program file's modification date; null when unknown
    QString programFileName; // decides the edition
    QString systemName;      // the operating system's name and version
    QString drive;           // the root of the program's file system, such as "/"
    qint64 freeBytes = -1;   // -1: unknown
    qint64 totalBytes = -1;
    int language = 1;
    std::string projectCode;
};

// The distributor's contact lines.
struct Contact {
    QString email;
    QString phone;
    QString url; // without "http://"
    bool operator==(const Contact &) const = default;
};

// Every text of the about box, by the control that shows it.
struct AboutView {
    QString lblProgram;
    QString lblRelease;    // "Version"
    QString lblBuildinfo;
    QString lblCompileDate;
    QString lblWindows;
    QString lbl_Total;
    QString lblTotal;
    QString lbl_FreeSpace;
    QString lblFreeSpace;
    QString lblYears;
    Contact contact;
    QString logo;          // the edition's logo picture
    QString windowBarLogo; // a project's logo in the window bar; empty: none
};

// Millions of bytes with one decimal, cut (not rounded), in the locale's separators, then
// " Mb": 1234567890 bytes are "1.234,5 Mb" in Dutch. Empty for a negative count.
QString formatMegabytes(qint64 bytes, const QLocale &locale);

// The edition whose word the program file's name holds, letter case ignored.
Edition editionOf(const QString &programFileName);

// The contact lines for a language, project and edition.
Contact contactFor(int language, const std::string &projectCode, Edition edition);

// The about box's texts; sizes in the locale's separators.
AboutView aboutView(const AboutFacts &facts, const QLocale &locale);

// The project codes that show something of their own here (for the project index).
std::vector<std::string_view> aboutProjectCodes();

} // namespace about
