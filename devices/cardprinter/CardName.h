#pragma once

#include <QString>

namespace devices {

// The holder's name parts the card name is made of (the customer panel's fields).
struct CardHolderName {
    QString firstName;
    QString initials;
    QString namePrefix;
    QString surname;
    int genderIndex = 0; // the gender list's index: 1 male, 2 female
};

// Name display modes of the card printer (the settings' "Namedisplay" 1..4 are modes 0..3).
inline constexpr int kFirstNameMode = 0;       // first name, prefix, surname
inline constexpr int kInitialsMode = 1;        // initials, prefix, surname
inline constexpr int kFirstNameOrInitialsMode = 2;
inline constexpr int kSalutationMode = 3;      // salutation, initials, prefix, surname
inline constexpr int kDefaultNameDisplay = kFirstNameOrInitialsMode;

// "De heer"/"Mevrouw", "Mr."/"Mrs.", "Herr"/"Frau" for languages 0, 1 and 4; empty otherwise.
QString salutation(int genderIndex, int language);

// The name printed on the card: the mode's parts joined by single blanks, empty parts left out.
// An unknown mode gives an empty name.
QString cardName(int mode, const CardHolderName &holder, int language);

} // namespace devices
