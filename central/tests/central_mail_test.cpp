// The mail service's request reader: what it accepts and what it refuses, with the headers the
// terminal builds.
#include "MailRequests.h"

#include <Checksums.h>

#include <gtest/gtest.h>

using namespace central;

namespace {

const protocol::Scrambler kScrambler({1846273u, 3141592653u, 271828u});

using Headers = std::vector<std::pair<std::string, std::string>>;

Headers headersOf(const std::vector<std::pair<std::string, std::string>> &plain, const std::string &checksum)
{
    Headers headers;
    std::string joined;
    for (const auto &[name, value] : plain) {
        headers.emplace_back(kScrambler.Scramble(name), kScrambler.Scramble(value));
        joined += value;
    }
    // The checksum header's value is not scrambled. An empty argument makes it the BlockChecksum
    // of all plain values joined in header order with no separator, so names are not covered. Any
    // other argument is sent as given, so "000" stands for a checksum computed over other values.
    headers.emplace_back(kScrambler.Scramble("checksum"), checksum.empty() ? protocol::BlockChecksum(joined) : checksum);
    return headers;
}

// The five headers always come in the order from, fromEmail, to, toEmail, subject, so index 2 is
// the "to" header; only subject and toEmail vary between cases.
std::vector<std::pair<std::string, std::string>> plainValues(const std::string &subject = "Welkom",
                                                              const std::string &to = "jan@example.org")
{
    return {{"from", "Dealtree"}, {"fromEmail", "welcome@example.org"}, {"to", "Jan"}, {"toEmail", to},
            {"subject", subject}};
}

} // namespace

TEST(MailRequests, ReadsTheTerminalsTemplateMail)
{
    // The body goes in Base64 and comes back decoded in mail.html, as the last expectation checks.
    const ReadMail read = readTemplateMail(headersOf(plainValues(), {}), encodeBase64("<p>Hallo</p>"), kScrambler);
    ASSERT_EQ(read.fault, MailFault::None);
    EXPECT_EQ(read.mail.fromName, "Dealtree");
    EXPECT_EQ(read.mail.toEmail, "jan@example.org");
    EXPECT_EQ(read.mail.subject, "Welkom");
    EXPECT_EQ(read.mail.html, "<p>Hallo</p>");
}

TEST(MailRequests, RefusesWhatCouldNotBeSentAsWritten)
{
    Headers missing = headersOf(plainValues(), {});
    // Dropping the "to" header also breaks the checksum, which still covers all five values; the
    // case expects MissingHeader, so that fault is the one reported.
    missing.erase(missing.begin() + 2);
    const struct {
        const char *what;
        Headers headers;
        std::string body;
        MailFault fault;
    } cases[] = {
        {"a header missing", missing, encodeBase64("x"), MailFault::MissingHeader},
        {"checksum of other values", headersOf(plainValues(), "000"), encodeBase64("x"), MailFault::Checksum},
        {"a line break in the subject", headersOf(plainValues("Hi\r\nBcc: all@example.org"), {}), encodeBase64("x"),
         MailFault::HeaderInjection},
        {"a bare line feed", headersOf(plainValues("Hi\nX: y"), {}), encodeBase64("x"), MailFault::HeaderInjection},
        {"two recipients", headersOf(plainValues("Hi", "a@example.org, b@example.org"), {}), encodeBase64("x"),
         MailFault::BadAddress},
        {"an address with a bracket", headersOf(plainValues("Hi", "a@example.org>"), {}), encodeBase64("x"),
         MailFault::BadAddress},
        {"a body that is no Base64", headersOf(plainValues(), {}), "<p>plain</p>", MailFault::BadBody},
        {"Base64 cut short", headersOf(plainValues(), {}), "PHA+SGFsbG", MailFault::BadBody},
    };
    // Each case is read on its own and only the fault is compared; the label names the failing
    // case. CR LF and a bare LF both count as a line break, and the truncated Base64 is ten
    // characters, not a multiple of four.
    for (const auto &c : cases)
        EXPECT_EQ(readTemplateMail(c.headers, c.body, kScrambler).fault, c.fault) << c.what;
}

TEST(MailRequests, AppDataQueryIsTheBarcodeScrambledThreeTimes)
{
    const std::string barcode = "12345678901234";
    // Three rounds of Scramble give back the plain barcode.
    EXPECT_EQ(readAppDataBarcode(kScrambler.Scramble(kScrambler.Scramble(kScrambler.Scramble(barcode))), kScrambler),
              barcode);
    // Two rounds are refused, as is text the scrambler never produced.
    EXPECT_FALSE(readAppDataBarcode(kScrambler.Scramble(kScrambler.Scramble(barcode)), kScrambler));
    EXPECT_FALSE(readAppDataBarcode("zz", kScrambler));
}

TEST(MailRequests, SmtpMessageEncodesNamesThatCouldReadAsAddresses)
{
    // The fields follow the order template, from name, from email, to name, to email, subject,
    // html. The from name holds an address of its own, and the to name has a windows-1252 byte.
    OutgoingMail mail{"template", "Evil <boss@example.org>", "a@example.org", "Caf\xe9", "b@example.org", "Hello", "<p>x</p>"};
    const std::string message = smtpMessage(mail, "1 Jan 2026 10:00:00 +0000", "1@test");
    EXPECT_NE(message.find("From: =?windows-1252?B?"), std::string::npos);
    // The address inside the from name must not appear in plain text anywhere in the message.
    EXPECT_EQ(message.find("boss@example.org"), std::string::npos);
    EXPECT_NE(message.find("To: =?windows-1252?B?" + encodeBase64("Caf\xe9") + "?= <b@example.org>"), std::string::npos);
    // An ASCII subject is written as is, ended by CR LF.
    EXPECT_NE(message.find("Subject: Hello\r\n"), std::string::npos);
}
