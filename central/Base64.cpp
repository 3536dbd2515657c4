/*
 * Base64 decoding and encoding on OpenSSL's block functions. Decoding strips CR and LF, checks
 * length, alphabet and padding itself, calls EVP_DecodeBlock, then trims the decoded bytes by the
 * pad count; encoding trims its buffer to the length OpenSSL returns.
 */
#include "Base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace central {

std::optional<std::string> decodeBase64(std::string_view text)
{
    std::string compact;
    for (char c : text)
        if (c != '\r' && c != '\n')
            compact += c;
    // Only whole four-character groups are accepted; an empty input passes these checks.
    if (compact.size() % 4 != 0)
        return std::nullopt;
    const bool alphabet = std::all_of(compact.begin(), compact.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/'
            || c == '=';
    });
    const std::size_t firstPad = compact.find('=');
    // Padding may only be the last one or two characters: "QQ==" passes, while "Q===" and "QQ=Q"
    // are refused.
    if (!alphabet || (firstPad != std::string::npos && firstPad + 2 < compact.size())
        || (firstPad != std::string::npos && compact.find_first_not_of('=', firstPad) != std::string::npos))
        return std::nullopt;
    std::string out(compact.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                  reinterpret_cast<const unsigned char *>(compact.data()), static_cast<int>(compact.size()));
    if (n < 0)
        return std::nullopt;
    const std::size_t padding = static_cast<std::size_t>(std::count(compact.begin(), compact.end(), '='));
    // EVP_DecodeBlock counts pad positions as bytes, so "QQ==" returns 3, and dropping its 2 pads
    // leaves one byte.
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

std::string encodeBase64(std::string_view bytes)
{
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock writes.
    std::string out((bytes.size() + 2) / 3 * 4 + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char *>(out.data()),
                                  reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

} // namespace central
