/*
 * Tests the log-in rules without the dialog: PIN derivation from a test table, reading the [Login]
 * secrets, the order of local checks, the service call's id, target and reply, the throttle's
 * waits, the secret hash and the hash command. Hashes use 1000 rounds to keep the tests fast. The
 * table and the local-login cases share values, so a PIN expected in one test follows from the
 * table built here.
 */
#include "DerivePin.h"
#include "EmployeeLoginCall.h"
#include "HashSecretCommand.h"
#include "LocalLogin.h"
#include "LoginSecrets.h"
#include "LoginThrottle.h"
#include "SecretHash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

using namespace customers;

namespace {

// Values 1 to 100 by index, except two at the top of the range.
PinTable testTable()
{
    // Entry i holds i + 1, so values run from 1 to 100; entries 50 and 51 are set to 254 to reach
    // products above 10000.
    PinTable table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = static_cast<std::uint8_t>(i + 1);
    table[50] = 254;
    table[51] = 254;
    return table;
}

// A low round count keeps each hashSecret() quick; the count is written into the text, so checks
// use it too.
constexpr int kFastIterations = 1000;

TEST(DerivePin, Table)
{
    const struct {
        long long number;
        int pin;
    } cases[] = {
        {1234, 4550},  // 13 * 35 = 455, times 10
        {12345, 4550}, // digits after the fourth do not count
        {42, 4300},    // "0042": 1 * 43, times 100
        {0, 1000},     // 1 * 1, times 1000
        {9999, 1000},  // 100 * 100 = 10000, divided by 10
        {5051, 6451},  // 254 * 254 = 64516, divided by 10
        {5100, 2540},  // 254 * 1, times 10
    };
    // The expectations read the number's first four digits as two indexes: 1234 uses table[12] =
    // 13 and table[34] = 35.
    const PinTable table = testTable();
    for (const auto &c : cases)
        EXPECT_EQ(DerivePin(table, c.number), c.pin) << c.number;
}

// Writes the table as the comma-and-space list the PinTable key takes; the error cases cut or
// extend this text to get 99 or 101 values.
std::string tableText(const PinTable &table)
{
    std::string text;
    for (std::uint8_t value : table)
        text += (text.empty() ? "" : ", ") + std::to_string(value);
    return text;
}

// Puts a [Service] section before [Login], so the keys are read from a file with more than one
// section.
protocol::IniFile loginSection(const std::string &lines)
{
    return protocol::IniFile::parse("[Service]\nHost=127.0.0.1\n[Login]\n" + lines);
}

TEST(LoginSecrets, ReadsTheInstallationsCodes)
{
    const std::string trace = hashSecret("246810", kFastIterations);
    const std::string technician = hashSecret("5555", kFastIterations);
    const auto read = readLoginSecrets(loginSection("PinTable=" + tableText(testTable()) + "\nTracePassword=" + trace
                                                    + "\nTechnicianNumber=900\nTechnicianPin=" + technician
                                                    + "\nDiagnosticEmployee=77\n"),
                                       "Deployment.ini");
    // A valid section yields LoginSecrets in the variant rather than a LoginSecretsError.
    const auto *secrets = std::get_if<LoginSecrets>(&read);
    ASSERT_TRUE(secrets);
    EXPECT_EQ(secrets->pinTable, testTable());
    EXPECT_EQ(secrets->tracePasswordHash, trace);
    EXPECT_EQ(secrets->technicianNumber, 900);
    EXPECT_EQ(secrets->technicianPinHash, technician);
    EXPECT_EQ(secrets->diagnosticEmployee, 77);

    // With no keys at all the read still succeeds, with no PIN table set.
    const auto empty = readLoginSecrets(loginSection(""), "Deployment.ini");
    ASSERT_TRUE(std::holds_alternative<LoginSecrets>(empty));
    EXPECT_FALSE(std::get<LoginSecrets>(empty).pinTable);
}

TEST(LoginSecrets, AWrongValueNamesItsKey)
{
    const std::string hundred = tableText(testTable());
    // The table cases swap the leading "1" for "0" or "255" through substr(1), or cut or extend
    // the list by one value; the hash case asks for 0 rounds.
    const struct {
        std::string lines;
        std::string key;
    } cases[] = {
        {"PinTable=" + hundred.substr(0, hundred.rfind(',')), "[Login] PinTable"}, // 99 values
        {"PinTable=" + hundred + ", 7", "[Login] PinTable"},                     // 101 values
        {"PinTable=0" + hundred.substr(1), "[Login] PinTable"},                  // 0 is no table value
        {"PinTable=255" + hundred.substr(1), "[Login] PinTable"},
        {"TracePassword=246810", "[Login] TracePassword"}, // in the clear
        {"TechnicianPin=pbkdf2-sha256$0$00$00", "[Login] TechnicianPin"},
        {"TechnicianNumber=nine", "[Login] TechnicianNumber"},
        {"DiagnosticEmployee=-4", "[Login] DiagnosticEmployee"},
    };
    // Each bad value must give an error that starts with the given path followed by section and
    // key.
    for (const auto &c : cases) {
        const auto read = readLoginSecrets(loginSection(c.lines + "\n"), "/opt/stampwise/Settings/Deployment.ini");
        const auto *error = std::get_if<LoginSecretsError>(&read);
        ASSERT_TRUE(error) << c.lines;
        // Position 0 means the message begins with the expected prefix.
        EXPECT_EQ(error->message.find("/opt/stampwise/Settings/Deployment.ini: " + c.key), 0u) << error->message;
    }
}

TEST(LocalLogin, OrderOfTheChecks)
{
    // Same table and codes as above, so 77 derives table[0] * table[77] = 1 * 78, times 100, =
    // 7800.
    LoginSecrets secrets;
    secrets.pinTable = testTable();
    secrets.tracePasswordHash = hashSecret("246810", kFastIterations);
    secrets.technicianNumber = 900;
    secrets.technicianPinHash = hashSecret("5555", kFastIterations);
    secrets.diagnosticEmployee = 77;
    using Kind = LocalLoginOutcome::Kind;
    // The rows cover precedence: the trace password wins for any number and reports employee 0,
    // the technician PIN fits only its own number, and a set current employee blocks others.
    const struct {
        const char *name;
        long long number;
        const char *pin;
        long long current;
        Kind kind;
        long long employee;
        bool diagnostic;
    } cases[] = {
        {"trace password, any number", 5, "246810", 0, Kind::TraceAccess, 0, true},
        {"trace password without number", 0, "246810", 0, Kind::TraceAccess, 0, true},
        {"technician", 900, "5555", 0, Kind::Technician, 900, false},
        {"technician PIN for another number", 901, "5555", 0, Kind::Refused, 0, false},
        {"employee with the derived PIN", 1234, "4550", 0, Kind::Employee, 1234, false},
        {"a longer number with the same PIN", 12345, "4550", 0, Kind::Employee, 12345, false},
        {"diagnostic employee", 77, "7800", 0, Kind::Employee, 77, true},
        {"wrong PIN", 1234, "4551", 0, Kind::Refused, 0, false},
        {"number 0", 0, "1000", 0, Kind::Refused, 0, false},
        {"the PIN without its leading digit", 42, "300", 0, Kind::Refused, 0, false},
        {"another employee's PIN once one is set", 42, "4300", 1234, Kind::Refused, 1234, false},
        {"the employee already set", 1234, "4550", 1234, Kind::Employee, 1234, false},
    };
    // employeeNumber is compared for refusals as well: a refusal reports the current employee, 0
    // or 1234.
    for (const auto &c : cases) {
        const LocalLoginOutcome outcome = localLogin(secrets, c.number, c.pin, c.current);
        EXPECT_EQ(outcome.kind, c.kind) << c.name;
        EXPECT_EQ(outcome.employeeNumber, c.employee) << c.name;
        EXPECT_EQ(outcome.diagnosticMode, c.diagnostic) << c.name;
    }
}

TEST(LocalLogin, WithoutCodesNothingLogsIn)
{
    // A default LoginSecrets refuses both the PIN testTable() would derive and an empty PIN.
    const LoginSecrets none;
    EXPECT_FALSE(localLogin(none, 1234, "4550", 0).loggedIn());
    EXPECT_FALSE(localLogin(none, 0, "", 0).loggedIn());
}

TEST(EmployeeLoginCall, IdAndTarget)
{
    // The id joins the project code, the number padded to 6 digits and the PIN padded to 4; longer
    // values keep all digits, as 1234567 with 123456 shows.
    EXPECT_EQ(employeeLoginId("220100", 42, "7"), "2201000000420007");
    EXPECT_EQ(employeeLoginId("220100", 1234567, "123456"), "2201001234567123456");
    // The target is a fixed path with the id as its one query value.
    EXPECT_EQ(employeeLoginTarget("220100", 42, "7"), "/SW2012/EmployeeLogin/Employee.dll/?id=2201000000420007");
    // Typed text that is not a digit cannot change the query.
    EXPECT_EQ(employeeLoginTarget("220100", 42, "1&x=2"),
              "/SW2012/EmployeeLogin/Employee.dll/?id=2201000000421%26x%3D2");
}

TEST(EmployeeLoginCall, Reply)
{
    // A missing or non-numeric value after success gives organisation 0, while leading text,
    // spaces, line endings and letter case are allowed.
    const struct {
        const char *reply;
        std::optional<int> organisation;
    } cases[] = {
        {"SUCCESS=5", 5},     {"  success=5\r\n", 5}, {"Success", 0}, {"SUCCESS=x", 0},
        {"ERROR=1", std::nullopt}, {"", std::nullopt},     {"ok", std::nullopt},
        // "success" counts only as a word of its own, wherever it stands.
        {"unsuccessful", std::nullopt}, {"UNSUCCESSFUL=5", std::nullopt}, {"successful", std::nullopt},
        {"login success_", std::nullopt}, {"login: success=7", 7}, {"unsuccessful, then success", 0},
    };
    for (const auto &c : cases) {
        const auto reply = parseEmployeeLoginReply(c.reply);
        EXPECT_EQ(reply.has_value(), c.organisation.has_value()) << c.reply;
        if (reply && c.organisation) {
            EXPECT_EQ(reply->organizationId, *c.organisation) << c.reply;
        }
    }
    // Project 900405 accepts employees of any organisation; 220100 does not.
    EXPECT_TRUE(acceptsEveryOrganisation("900405"));
    EXPECT_FALSE(acceptsEveryOrganisation("220100"));
}

TEST(LoginThrottle, WaitGrowsAfterRepeatedWrongPins)
{
    LoginThrottle throttle;
    // A nonzero start shows that waits are counted from the given tick.
    std::int64_t now = 1'000'000;
    // The first two failures cost nothing; the third waits 5000, each further one doubles, and
    // 60000 caps the seventh and eighth.
    const std::int64_t waits[] = {0, 0, 5000, 10000, 20000, 40000, 60000, 60000};
    for (std::int64_t wait : waits) {
        throttle.recordFailure(now);
        EXPECT_EQ(throttle.remainingMs(now), wait) << "failure " << throttle.failures();
        EXPECT_EQ(throttle.remainingMs(now + wait), 0);
        // Advancing by the wait makes each failure land exactly when the previous wait ends.
        now += wait;
    }
}

TEST(SecretHash, MatchesOnlyItsSecret)
{
    const std::string stored = hashSecret("246810", kFastIterations);
    EXPECT_TRUE(secretMatches(stored, "246810"));
    EXPECT_FALSE(secretMatches(stored, "246811"));
    EXPECT_FALSE(secretMatches(stored, ""));
    // Two hashes of the same secret differ because each gets its own random salt.
    EXPECT_NE(hashSecret("246810", kFastIterations), stored); // salted
    std::string tampered = stored;
    // Changing the last hex digit alters one stored byte, which must no longer match.
    tampered.back() = tampered.back() == '0' ? '1' : '0';
    EXPECT_FALSE(secretMatches(tampered, "246810"));
    // Each text is also used as its own secret: bad hex "zz", empty rounds, an unknown scheme and
    // texts without '$' all fail.
    for (const char *notAHash : {"", "246810", "pbkdf2-sha256$1000$zz$00", "pbkdf2-sha256$$00$00", "md5$1$00$00"})
        EXPECT_FALSE(secretMatches(notAHash, notAHash)) << notAHash;
}

std::string runHashCommand(const std::string &input, int &exitCode)
{
    // Temporary files serve as the command's input, output and error streams; the input is written
    // and rewound before the command reads it.
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> in(std::tmpfile(), &std::fclose);
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> out(std::tmpfile(), &std::fclose);
    std::unique_ptr<std::FILE, int (*)(std::FILE *)> err(std::tmpfile(), &std::fclose);
    std::fputs(input.c_str(), in.get());
    std::rewind(in.get());
    exitCode = hashSecretCommand(in.get(), out.get(), err.get());
    std::rewind(out.get());
    std::string text;
    for (int c; (c = std::fgetc(out.get())) != EOF;)
        text += static_cast<char>(c);
    return text;
}

TEST(HashSecretCommand, WritesAHashTheDeploymentAccepts)
{
    int exitCode = -1;
    // The trailing \r\n is not part of the secret: the written hash matches "s3cret pass" with its
    // inner space kept.
    const std::string line = runHashCommand("s3cret pass\r\n", exitCode);
    EXPECT_EQ(exitCode, 0);
    ASSERT_FALSE(line.empty());
    ASSERT_EQ(line.back(), '\n');
    const std::string hash = line.substr(0, line.size() - 1);
    // The output must not contain the secret in the clear.
    EXPECT_EQ(hash.find("s3cret"), std::string::npos);
    const auto read = readLoginSecrets(loginSection("TracePassword=" + hash + "\n"), "Deployment.ini");
    ASSERT_TRUE(std::holds_alternative<LoginSecrets>(read));
    EXPECT_TRUE(secretMatches(std::get<LoginSecrets>(read).tracePasswordHash, "s3cret pass"));

    // An empty line writes nothing and exits with 2.
    EXPECT_EQ(runHashCommand("\n", exitCode), "");
    EXPECT_EQ(exitCode, 2);
}

} // namespace
