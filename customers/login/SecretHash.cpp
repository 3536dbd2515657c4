#include "SecretHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <vector>

namespace customers {
namespace {

constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
constexpr int kMaxIterations = 10'000'000;

using Bytes = std::vector<unsigned char>;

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
    int iterations = 0;
    Bytes salt;
    Bytes hash;
};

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
    if (parts[0] != kHashScheme)
        return std::nullopt;
    ParsedHash parsed;
    const auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), parsed.iterations);
    if (ec != std::errc() || end != parts[1].data() + parts[1].size() || parsed.iterations < 1
        || parsed.iterations > kMaxIterations)
        return std::nullopt;
    auto salt = unhex(parts[2]);
    auto hash = unhex(parts[3]);
    if (!salt || !hash || hash->size() < 16)
        return std::nullopt;
    parsed.salt = std::move(*salt);
    parsed.hash = std::move(*hash);
    return parsed;
}

} // namespace

std::string hashSecret(std::string_view secret, int iterations)
{
    Bytes salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        return {};
    const auto key = derive(secret, salt, iterations, kHashBytes);
    if (!key)
        return {};
    return std::string(kHashScheme) + "$" + std::to_string(iterations) + "$" + hex(salt) + "$" + hex(*key);
}

bool secretMatches(std::string_view stored, std::string_view secret)
{
    const auto parsed = parse(stored);
    if (!parsed)
        return false;
    const auto key = derive(secret, parsed->salt, parsed->iterations, parsed->hash.size());
    return key && CRYPTO_memcmp(key->data(), parsed->hash.data(), key->size()) == 0;
}

bool isSecretHash(std::string_view stored)
{
    return parse(stored).has_value();
}

} // namespace customers
