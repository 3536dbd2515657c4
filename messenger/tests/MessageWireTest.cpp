/*
 * Checks the wire format and the command tables without sockets. It covers the length prefix and
 * the size cut, and the reassembly of messages across any split of reads. It also covers the
 * refusal of oversized or cut-short streams and the exact-text mapping of command words to Command
 * and ReaderAction values.
 */
#include <Commands.h>
#include <MessageWire.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace messenger;

namespace {

// Builds a byte string from integers, so prefixes with zero and high bytes can be written
// literally.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

} // namespace

TEST(MessageWire, EncodesTheByteCountFirstThenTheText)
{
    EXPECT_EQ(encodeMessage(""), bytes({0, 0, 0, 0}));
    EXPECT_EQ(encodeMessage("strtCam"), bytes({0, 0, 0, 7}) + "strtCam");
    // 300 is 1 × 256 + 44, so the most-significant-first prefix is 0, 0, 1, 44.
    EXPECT_EQ(encodeMessage(std::string(300, 'x')).substr(0, 4), bytes({0, 0, 1, 44}));
    // A text 10 bytes over the limit is cut to kMaxMessageBytes, giving 4 + 8192 = 8196 bytes.
    EXPECT_EQ(encodeMessage(std::string(kMaxMessageBytes + 10, 'x')).size(), kLengthPrefixBytes + kMaxMessageBytes);
}

// However the stream is cut into reads, the same texts come out in order, the empty one included.
TEST(MessageWire, ReadsMessagesAcrossAnySplitOfTheStream)
{
    const std::vector<std::string> texts = {"strtCam", "", std::string("caf\xE9", 4), std::string(1000, 'Q')};
    std::string stream;
    for (const auto &text : texts)
        stream += encodeMessage(text);

    // Chunks of 1, 3 and 5 bytes cut through both prefixes and texts; the full size hands over the
    // whole stream in one feed.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{5}, stream.size()}) {
        SCOPED_TRACE(chunk);
        MessageReader reader;
        std::vector<std::string> read;
        for (std::size_t at = 0; at < stream.size(); at += chunk) {
            auto result = reader.feed(std::string_view(stream).substr(at, chunk));
            EXPECT_TRUE(result.refusal.empty());
            read.insert(read.end(), result.messages.begin(), result.messages.end());
        }
        EXPECT_EQ(read, texts);
        EXPECT_EQ(reader.finish(), "");
    }
}

TEST(MessageWire, RefusesOversizedAndCutShortMessages)
{
    // A limit of 5 accepts a 5-byte text exactly. In the next feed, the 6-byte text after "ok" is
    // refused.
    MessageReader limited(5);
    auto atLimit = limited.feed(encodeMessage("12345"));
    EXPECT_EQ(atLimit.messages, std::vector<std::string>{"12345"});

    // A valid message before the oversized one still counts; nothing after the refusal does.
    auto over = limited.feed(encodeMessage("ok") + bytes({0, 0, 0, 6}) + "123456" + encodeMessage("late"));
    EXPECT_EQ(over.messages, std::vector<std::string>{"ok"});
    EXPECT_NE(over.refusal.find("above the limit"), std::string::npos);
    EXPECT_TRUE(limited.refused());
    // Once refused, the reader yields no messages for any later input.
    EXPECT_TRUE(limited.feed(encodeMessage("more")).messages.empty());

    // A huge announced length is refused as soon as its prefix is in, without waiting for the body.
    MessageReader huge;
    // A prefix of all 0xFF bytes announces far more than the default limit and is refused from
    // those four bytes alone.
    EXPECT_FALSE(huge.feed(bytes({0xFF, 0xFF, 0xFF, 0xFF})).refusal.empty());

    // Two bytes stop inside the prefix. The second case announces 7 bytes but brings 4, so
    // finish() reports the cut.
    for (const std::string &cut : {bytes({0, 0}), bytes({0, 0, 0, 7}) + "strt"}) {
        MessageReader reader;
        EXPECT_TRUE(reader.feed(cut).messages.empty());
        EXPECT_NE(reader.finish().find("ended inside a message"), std::string::npos);
    }
}

TEST(MessengerCommands, NamesOnlyTheExactTexts)
{
    const struct {
        const char *text;
        Command command;
    } cases[] = {
        {"strtCam", Command::StartCamera}, {"startOk", Command::Started},  {"showCam", Command::ShowCamera},
        {"hideCam", Command::HideCamera},  {"stopCam", Command::StopCamera}, {"killCam", Command::KillCamera},
        {"StrtCam", Command::None},        {"strtCam ", Command::None},     {"", Command::None},
        {"8712345678901", Command::None},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(commandOf(c.text), c.command) << c.text;
        // Only named commands are mapped back through commandText. A changed case, a trailing
        // space, an empty text and a barcode all map to None.
        if (c.command != Command::None) {
            EXPECT_EQ(commandText(c.command), c.text);
        }
    }
}

TEST(MessengerCommands, ReaderAnswersStartFirstAndNamesUnknownTexts)
{
    const struct {
        const char *text;
        std::string_view reply;
        ReaderAction action;
    } cases[] = {
        {"strtCam", "startOk", ReaderAction::StartCamera}, {"stopCam", "", ReaderAction::StopCamera},
        {"hideCam", "", ReaderAction::HideWindow},         {"showCam", "", ReaderAction::ShowWindow},
        {"killCam", "", ReaderAction::StopCameraAndEnd},   {"startOk", "", ReaderAction::ShowUnknown},
        {"hello", "", ReaderAction::ShowUnknown},
    };
    // Only "strtCam" gets a reply. "startOk" arriving at the reader counts as unknown, and for
    // each unknown text the message names that text.
    for (const auto &c : cases) {
        const auto step = readerStepFor(c.text);
        EXPECT_EQ(step.reply, c.reply) << c.text;
        EXPECT_EQ(step.action, c.action) << c.text;
        EXPECT_EQ(step.unknownMessage,
                  c.action == ReaderAction::ShowUnknown ? "command unknown: " + std::string(c.text) : "")
            << c.text;
    }
}
