#pragma once

#include <QString>

#include <optional>

namespace projects::partners {

inline const QString kKolibriCaption = QStringLiteral("Kolibri");
inline const QString kKolibriAskMobile = QStringLiteral("Mobiel nummer invoeren a.u.b.");
inline const QString kKolibriUnknownSurname = QStringLiteral("Onbekend");

// What the messaging programme's gate looks at.
struct KolibriFields {
    QString mobile; // edtMobile of the customer panel
    QString phone;  // edtPhone
    QString note;   // the transaction panel's note
};

// The message that stops a booking, or nothing when it may go ahead. Adding needs a mobile or
// phone number; redeeming also needs a reference in the note.
std::optional<QString> kolibriRefusal(bool add, const KolibriFields &fields);

} // namespace projects::partners
