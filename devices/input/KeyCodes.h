#pragma once

namespace devices::input {

// Key codes as card input takes them: a printable key is the code of its character (Latin-1:
// '0'..'9' 48..57, 'A'..'Z' 65..90, 'a'..'z' 97..122, the Belgian number row's 38, 233, ...);
// the keys without a character have the codes below. 0 is a key that counts for nothing.
constexpr int kKeyNone = 0;
constexpr int kKeyBackspace = 8;
constexpr int kKeyTab = 9;
constexpr int kKeyEnter = 13;
constexpr int kKeyShift = 16;
constexpr int kKeyControl = 17;
constexpr int kKeyAlt = 18;
constexpr int kKeyEscape = 27;

} // namespace devices::input
