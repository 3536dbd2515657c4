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

// Keyed with a pepper, a secret kept apart from the stored hashes (the service's configuration), so
// that a copy of the hashes alone gives no secret away, however short the secrets are:
//   hmac-pbkdf2-sha256$<iterations>$<salt, hex>$<HMAC-SHA256(pepper, PBKDF2 hash), hex>
inline constexpr std::string_view kPepperedHashScheme = "hmac-pbkdf2-sha256";

// A peppered hash of the secret; empty only when the system has no randomness to give.
std::string hashSecretPeppered(std::string_view secret, std::string_view pepper,
                               int iterations = kDefaultHashIterations);
// The peppered form of a plain hash above, without the secret (same salt and rounds); nothing for
// a text that is not a plain hash of 32 bytes.
std::optional<std::string> pepperedHash(std::string_view stored, std::string_view pepper);
// Matches a plain hash as secretMatches() does, and a peppered one with this pepper.
bool secretMatchesPeppered(std::string_view stored, std::string_view secret, std::string_view pepper);

} // namespace customers
