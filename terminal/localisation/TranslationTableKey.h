#pragma once

#include <Scrambler.h>

namespace terminal {

// Fixed table key of the program: the scrambler constants with which the Croatian and Slovenian
// translation tables are stored inside the program. It belongs to the program's own resources,
// not to a deployment: the service's scrambler constants are configuration of the installation
// and are never used here. Changing it needs nothing but a rebuild (the build scrambles the tables
// with it and the loader unscrambles them with it).
inline constexpr protocol::ScramblerConstants kTranslationTableKey{
    .start = 0x5E3Bu,
    .multiplier = 0x41C64E6Du,
    .addend = 0x3039u,
};

// Lines of the stored Croatian and Slovenian tables.
inline constexpr int kStoredLetterTableLines = 62;

} // namespace terminal
