/*
 * Hashes and checks compared secrets as PBKDF2-HMAC-SHA256 texts of four dollar-separated parts,
 * optionally with the derived hash wrapped in an HMAC keyed by a pepper. parse() is the one reader
 * that every public check goes through, so the scheme, the iteration bounds, the hex form and the
 * minimum hash length are enforced in one place. derive() recomputes the key from the stored salt
 * and rounds, keyed() adds the pepper and format() writes the text back. Comparisons use
 * CRYPTO_memcmp over equal lengths.
 */
#include "SecretHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <charconv>
#include <vector>

namespace customers {
namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// Upper bound on the rounds a stored text may ask for, so a single check cannot be made to derive
// for an unbounded time.
constexpr int kMaxIterations = 10'000'000;

using Bytes = std::vector<unsigned char>;

// Lower-case, two digits per byte, high nibble first: byte 0xA5 gives "a5".
std::string hex(const Bytes &bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned char b : bytes) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

// Rejects empty or odd-length text; each pair is parsed on its own, and the end check refuses a
// pair where only the first character is a hex digit, such as "az".
std::optional<Bytes> unhex(std::string_view text)
{
    if (text.empty() || text.size() % 2 != 0)
        return std::nullopt;
    Bytes bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, value, 16);
        if (ec != std::errc() || end != text.data() + 2 * i + 2)
            return std::nullopt;
        bytes[i] = static_cast<unsigned char>(value);
    }
    return bytes;
}

// The key length follows the caller: the stored hash's own length for a plain check, 32 bytes
// otherwise. Returns nothing when OpenSSL reports failure.
std::optional<Bytes> derive(std::string_view secret, const Bytes &salt, int iterations, std::size_t length)
{
    Bytes key(length);
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt.data(), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(key.size()), key.data())
        != 1)
        return std::nullopt;
    return key;
}

struct ParsedHash {
    bool peppered = false;
    int iterations = 0;
    Bytes salt;
    Bytes hash;
};

// Splits into exactly four parts: the first three end at a '$' and the last takes the rest, so an
// extra '$' lands in the hash part and fails unhex(); a missing '$' gives nothing.
std::optional<ParsedHash> parse(std::string_view stored)
{
    std::string_view parts[4];
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t mark = i < 3 ? stored.find('$') : stored.size();
        if (mark == std::string_view::npos)
            return std::nullopt;
        parts[i] = stored.substr(0, mark);
        stored.remove_prefix(i < 3 ? mark + 1 : mark);
    }
    if (parts[0] != kHashScheme && parts[0] != kPepperedHashScheme)
        return std::nullopt;
    ParsedHash parsed;
    parsed.peppered = parts[0] == kPepperedHashScheme;
    const auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), parsed.iterations);
    // The rounds must be all digits with no trailing text and within 1..kMaxIterations;
    // "pbkdf2-sha256$$00$00" fails here because the empty part parses nothing.
    if (ec != std::errc() || end != parts[1].data() + parts[1].size() || parsed.iterations < 1
        || parsed.iterations > kMaxIterations)
        return std::nullopt;
    auto salt = unhex(parts[2]);
    auto hash = unhex(parts[3]);
    // A hash shorter than 16 bytes is refused, so a truncated value cannot match through a short
    // comparison.
    if (!salt || !hash || hash->size() < 16)
        return std::nullopt;
    parsed.salt = std::move(*salt);
    parsed.hash = std::move(*hash);
    return parsed;
}

// An empty pepper yields nothing rather than an HMAC with an empty key, so both pepperedHash() and
// the peppered check fail without one.
std::optional<Bytes> keyed(const Bytes &hash, std::string_view pepper)
{
    Bytes mac(EVP_MAX_MD_SIZE);
    unsigned length = 0;
    if (pepper.empty()
        || !HMAC(EVP_sha256(), pepper.data(), static_cast<int>(pepper.size()), hash.data(), hash.size(), mac.data(),
                 &length))
        return std::nullopt;
    mac.resize(length);
    return mac;
}

std::string format(std::string_view scheme, int iterations, const Bytes &salt, const Bytes &hash)
{
    return std::string(scheme) + "$" + std::to_string(iterations) + "$" + hex(salt) + "$" + hex(hash);
}

} // namespace

std::string hashSecret(std::string_view secret, int iterations)
{
    Bytes salt(kSaltBytes);
    // An empty string is the failure signal; callers test for it instead of an error code.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return {};
    const auto key = derive(secret, salt, iterations, kHashBytes);
    if (!key)
        return {};
    return format(kHashScheme, iterations, salt, *key);
}

bool secretMatches(std::string_view stored, std::string_view secret)
{
    const auto parsed = parse(stored);
    // A peppered text never matches here, since checking it needs the pepper.
    if (!parsed || parsed->peppered)
        return false;
    const auto key = derive(secret, parsed->salt, parsed->iterations, parsed->hash.size());
    // derive() produced exactly hash.size() bytes, so the constant-time compare covers the whole
    // stored hash.
    return key && CRYPTO_memcmp(key->data(), parsed->hash.data(), key->size()) == 0;
}

bool isSecretHash(std::string_view stored)
{
    const auto parsed = parse(stored);
    return parsed && !parsed->peppered;
}

std::string hashSecretPeppered(std::string_view secret, std::string_view pepper, int iterations)
{
    const std::string plain = hashSecret(secret, iterations);
    // Hashes first and then wraps, so the peppered text carries the plain hash's salt and rounds;
    // an empty pepper also ends in an empty string through value_or.
    return plain.empty() ? std::string() : pepperedHash(plain, pepper).value_or(std::string());
}

std::optional<std::string> pepperedHash(std::string_view stored, std::string_view pepper)
{
    const auto parsed = parse(stored);
    // Only a 32-byte plain hash can be wrapped, because the peppered check always re-derives
    // kHashBytes before keying.
    if (!parsed || parsed->peppered || parsed->hash.size() != kHashBytes)
        return std::nullopt;
    const auto mac = keyed(parsed->hash, pepper);
    if (!mac)
        return std::nullopt;
    return format(kPepperedHashScheme, parsed->iterations, parsed->salt, *mac);
}

bool secretMatchesPeppered(std::string_view stored, std::string_view secret, std::string_view pepper)
{
    const auto parsed = parse(stored);
    if (!parsed)
        return false;
    if (!parsed->peppered)
        return secretMatches(stored, secret);
    // Always derives kHashBytes, as pepperedHash() required; the size check before the compare
    // guards a stored MAC of another length.
    const auto key = derive(secret, parsed->salt, parsed->iterations, kHashBytes);
    const auto mac = key ? keyed(*key, pepper) : std::nullopt;
    return mac && mac->size() == parsed->hash.size()
        && CRYPTO_memcmp(mac->data(), parsed->hash.data(), mac->size()) == 0;
}

} // namespace customers
