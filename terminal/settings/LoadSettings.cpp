/*
 * Builds the terminal's settings record in two stages. loadLocalSettings fills a fresh record from
 * Settings.ini and rejects codes of the wrong length. LoadSettings then posts the file's lines to
 * the settings service and merges the reply into that record. settingsTerminalBlock and
 * settingsCallUrl build the request address from the two codes, the program version and the
 * current time. A transport exception is caught, and its text becomes part of the returned failure
 * message.
 */
#include "LoadSettings.h"

#include "CodePage.h"
#include "LocalSettings.h"
#include "SettingsMessages.h"
#include "SettingsReply.h"

#include <ReplyList.h>
#include <ServiceClient.h>
#include <TokenForms.h>

#include <exception>
#include <stdexcept>

namespace terminal {
namespace {

constexpr std::string_view kSettingsPath = "/SW2012/Settings/settings4.dll/?id=";
constexpr std::size_t kVersionWidth = 9;

void trace(const SettingsEnvironment &env, const TerminalSettings &settings, const std::string &text)
{
    // Tracing needs both the station's Debug switch and a configured trace function, so an empty
    // std::function is never called.
    if (settings.Debug && env.trace)
        env.trace(text);
}

} // namespace

LoadSettingsResult loadLocalSettings(const SettingsFile &file, const TerminalSettings &current,
                                     const SettingsEnvironment &env, bool reapply)
{
    LoadSettingsResult result;
    TerminalSettings &s = result.settings;
    // Only the language is carried over from the current record; the rest is set below or read
    // from the file.
    s.LanguageId = current.LanguageId;
    s.title = QString::fromUtf16(kProgramTitle);
    s.terminalmaxpositive = kNoLimit;
    s.terminalmaxnegative = kNoLimit;
    // Without a file nothing is read, so the codes keep the record's default values and must still
    // pass the length check below.
    if (file.exists()) {
        readLocalSettings(file, env.scrambler, s, reapply);
        s.logoFile = env.folder.logoFile();
    }
    // Only the lengths (6 and 9) are checked, not the characters.
    if (s.ProjectCode.size() != kProjectCodeLength || s.TerminalCode.size() != kTerminalCodeLength) {
        result.status = LoadSettingsResult::Status::InvalidProject;
        result.message = invalidProjectMessage(s.title);
    }
    return result;
}

std::string settingsTerminalBlock(std::string_view terminalCode, std::string_view projectCode,
                                  std::string_view programVersion)
{
    std::string version(programVersion);
    if (version.size() < kVersionWidth)
        version.insert(0, kVersionWidth - version.size(), ' ');
    // The terminal code goes in as given; only the project code is zero-filled to 6.
    return std::string(terminalCode) + protocol::zeroFill(projectCode, kProjectCodeLength) + version;
}

std::string settingsCallUrl(std::string_view serviceHost, const protocol::Scrambler &scrambler,
                            const protocol::Timestamp &now, std::string_view terminalBlock)
{
    const std::string stamped = protocol::settingsStampedBlock(scrambler, now, terminalBlock);
    return protocol::serviceUrl(serviceHost, std::string(kSettingsPath) + stamped);
}

LoadSettingsResult LoadSettings(const TerminalSettings &current, const SettingsEnvironment &env, bool reapply)
{
    const SettingsFile file(env.folder.settingsFile());
    // A failed local part returns before any network call is made.
    LoadSettingsResult result = loadLocalSettings(file, current, env, reapply);
    if (!result.ok())
        return result;
    TerminalSettings &s = result.settings;

    const std::string url = settingsCallUrl(
        env.serviceHost, env.scrambler, env.clock(), settingsTerminalBlock(s.TerminalCode, s.ProjectCode, env.programVersion));
    trace(env, s, "try post:" + url);

    std::string body;
    std::string failure;
    try {
        // A missing transport is turned into an exception so that it takes the same path as a
        // failed post.
        if (!env.transport)
            throw std::runtime_error("no settings transport");
        body = env.transport->post(url, file.lines());
    } catch (const std::exception &e) {
        failure = e.what();
        trace(env, s, failure);
    }

    // After a failure the body is empty, but it is still parsed. A zero or absent version marks
    // the call as failed, whether the post threw or the service answered without one.
    const protocol::ReplyList reply = protocol::ParseReply(body);
    if (reply.integer("version", 0) == 0) {
        result.status = LoadSettingsResult::Status::ServiceFailed;
        // failure is empty when the post succeeded but the reply had no version.
        result.message = settingsFailureMessage(s.LanguageId, s.title, QString::fromUtf8(failure));
        return result;
    }
    // The reply is merged into the record the local part filled, and reapply is passed on.
    applySettingsReply(s, reply, env.scrambler, reapply);
    return result;
}

} // namespace terminal
