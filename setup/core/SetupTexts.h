#pragma once

#include <QString>
#include <QStringList>

namespace setup {

// The installer's languages, in the order of its language list.
inline constexpr int kDutch = 0;
inline constexpr int kEnglish = 1;
inline constexpr int kGerman = 2;

// The names in the language list, in that order.
QStringList languageNames();

// Dutch when the system's language name (in its own language) contains "Nederland", else English.
int preselectedLanguage(const QString &systemLanguageName);

// Every text the installer shows, in one language, for product `product` at version `version`.
struct SetupTexts {
    QString caption; // window caption and application title
    QString information;
    QString install;
    QString cancel;
    QString installing;
    QString success;
    QString failure;
};

SetupTexts setupTexts(int language, const QString &product, const QString &version);

} // namespace setup
