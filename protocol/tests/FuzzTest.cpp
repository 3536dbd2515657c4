// Random and mutated input for every parser of outside input: none may crash, hang or throw.

#include "DeploymentConfig.h"
#include "IniFile.h"
#include "ReplyList.h"
#include "Scrambler.h"

#include <gtest/gtest.h>

#include <random>

namespace protocol {
namespace {

// Inputs per test. Each test seeds its own generator with a fixed number, so every run replays the
// same inputs.
constexpr int kIterations = 3000;

class RandomText {
public:
    explicit RandomText(std::uint32_t seed) : m_random(seed) {}

    // Bytes biased towards the characters the parsers care about.
    std::string next(std::size_t maxLength = 300)
    {
        using namespace std::literals;
        // The sv suffix keeps the embedded '\0' as one of the characters; without it the view
        // would end there.
        static constexpr std::string_view kSpecial = "=\r\n[]; #\t\0ERRORerror0123456789ABCDEFabcdef+-"sv;
        // The length is uniform from 0 to maxLength inclusive, so empty text is tried too.
        std::string text(std::uniform_int_distribution<std::size_t>(0, maxLength)(m_random), '\0');
        for (char &c : text) {
            const auto pick = m_random();
            // The low bit of one draw chooses either a special character or an arbitrary byte
            // taken from bits 8 to 15 of the same draw.
            c = (pick & 1) ? kSpecial[(pick >> 1) % kSpecial.size()] : static_cast<char>(pick >> 8);
        }
        return text;
    }

    // The text with a few bytes changed, dropped or repeated.
    std::string mutate(std::string text)
    {
        const int edits = 1 + static_cast<int>(m_random() % 4);
        // One to four edits; the loop stops early once the text is empty.
        for (int i = 0; i < edits && !text.empty(); ++i) {
            const std::size_t at = m_random() % text.size();
            switch (m_random() % 3) {
            case 0:
                text[at] = static_cast<char>(m_random());
                break;
            case 1:
                // std::string::erase stops at the end, so a count past it only shortens the tail.
                text.erase(at, 1 + m_random() % 8);
                break;
            default:
                // Repeats up to 16 bytes from this position directly in front of themselves.
                text.insert(at, text.substr(at, 1 + m_random() % 16));
            }
        }
        return text;
    }

    std::uint32_t number() { return m_random(); }

private:
    std::mt19937 m_random;
};

TEST(ProtocolFuzz, ParseReplyAndLookups)
{
    RandomText random(1);
    for (int i = 0; i < kIterations; ++i) {
        const std::string text = random.next();
        const ReplyList reply = ParseReply(text);
        const std::string key = random.next(6);
        (void)reply.value(key);
        (void)reply.integer(key, 0);
        (void)IsErrorReply(reply);
        (void)ErrorCode(reply);
        // Splitting loses only line ends.
        std::size_t kept = 0;
        for (const std::string &line : reply.lines())
            kept += line.size();
        ASSERT_LE(kept, text.size());
    }
}

TEST(ProtocolFuzz, Unscramble)
{
    RandomText random(2);
    for (int i = 0; i < kIterations; ++i) {
        const Scrambler s({random.number(), random.number(), random.number()});
        const std::string text = random.next();
        // Unscrambled text is half the input length, rounded down for odd input, whatever the
        // constants and even for non-hex characters.
        ASSERT_EQ(s.Unscramble(text).size(), text.size() / 2);
    }
}

TEST(ProtocolFuzz, IniFileParse)
{
    RandomText random(3);
    for (int i = 0; i < kIterations; ++i) {
        const IniFile ini = IniFile::parse(random.next());
        for (const IniFile::Entry &entry : ini.entries()) {
            // Each entry has a non-empty key and is found again by its own section and key.
            ASSERT_FALSE(entry.key.empty());
            ASSERT_EQ(ini.value(entry.section, entry.key).has_value(), true);
        }
        (void)ini.anyValue(random.next(5));
    }
}

TEST(ProtocolFuzz, DeploymentConfigNeverCrashesAndAlwaysExplains)
{
    const std::string valid = "[Service]\nHost=h\n[Scrambler]\nStart=1\nMultiplier=2\nAddend=3\n"
                              "[Barcode]\nCardKey=012345678901234567890123456789\n"
                              "VoucherKey=0123456789ABCDEF0123456789ABCD\n[ErrorReport]\nEnabled=1\n"
                              "Key=Ab1+/Ab1+/Ab1+/Ab1+/Ab\n[Proxy]\nUser=u\nPassword=p\n";
    RandomText random(4);
    for (int i = 0; i < kIterations; ++i) {
        // Odd rounds use random text and even rounds use mutations of a valid file, which stay
        // close to text the parser accepts.
        const std::string text = (i % 2) ? random.next() : random.mutate(valid);
        const auto result = parseDeploymentConfig(text, "Deployment.ini");
        if (const auto *error = std::get_if<DeploymentError>(&result)) {
            // rfind at position 0 checks that the message starts with the given path followed by
            // ": ".
            ASSERT_EQ(error->message.rfind("Deployment.ini: ", 0), 0u) << error->message;
        }
    }
}

} // namespace
} // namespace protocol
