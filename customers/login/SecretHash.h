#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace customers {

// Secrets that are only ever compared (the trace password, the technician PIN, the service's
// employee PINs) are kept as salted PBKDF2-HMAC-SHA256 hashes, one text each:
//   pbkdf2-sha256$<iterations>$<salt, hex>$<hash, hex>
inline constexpr int kDefaultHashIterations = 200000;
inline constexpr std::string_view kHashScheme = "pbkdf2-sha256";

// A fresh random salt each time. Empty only when the system has no randomness to give.
std::string hashSecret(std::string_view secret, int iterations = kDefaultHashIterations);

// True when `secret` matches the stored hash (compared in constant time); false for a stored
// text that is not a hash of this form.
bool secretMatches(std::string_view stored, std::string_view secret);

// True when the text has the form above (a value a configuration may hold).
bool isSecretHash(std::string_view stored);

} // namespace customers
