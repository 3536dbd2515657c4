#pragma once

#include "ProgramFolder.h"
#include "SettingsFile.h"
#include "SettingsTransport.h"
#include "TerminalSettings.h"

#include <Scrambler.h>
#include <Stamps.h>

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace terminal {

// What LoadSettings needs from outside; tests replace the transport, the clock and the trace.
struct SettingsEnvironment {
    ProgramFolder folder;
    protocol::Scrambler scrambler;
    std::string serviceHost{}; // host[:port] of the central service
    std::shared_ptr<SettingsTransport> transport{};
    std::function<protocol::Timestamp()> clock = &protocol::Timestamp::now;
    // Called only when the station's trace switch ([Debug] Debug=1) is on.
    std::function<void(const std::string &)> trace{};
    std::string programVersion = STAMPWISE_VERSION; // four parts, a.b.c.d
};

struct LoadSettingsResult {
    enum class Status {
        Ok,
        InvalidProject, // missing file, project code or terminal code: the program ends
        ServiceFailed,  // settings call failed or answered without a version: the program ends
    };

    Status status = Status::Ok;
    // Shown in a message box before the program ends; empty when Ok.
    QString message;
    // The record read so far; complete when Ok.
    TerminalSettings settings;

    bool ok() const { return status == Status::Ok; }
};

// Local part: reads the file into a fresh record that keeps the language of `current`, and
// checks the codes (project 6 characters, terminal 9).
LoadSettingsResult loadLocalSettings(const SettingsFile &file, const TerminalSettings &current,
                                     const SettingsEnvironment &env, bool reapply);

// TerminalCode + ProjectCode zero-filled to 6 + version right-aligned in at least 9 characters.
std::string settingsTerminalBlock(std::string_view terminalCode, std::string_view projectCode,
                                  std::string_view programVersion);

// http://host/SW2012/Settings/settings4.dll/?id= + yyyymmddhhnnss + Scramble(block with checksum).
std::string settingsCallUrl(std::string_view serviceHost, const protocol::Scrambler &scrambler,
                            const protocol::Timestamp &now, std::string_view terminalBlock);

// The whole sequence: local part, settings call, reply. With `reapply` (after the log-in changed
// the language) the language of `current` is kept. Never ends the program itself: the caller
// shows `message` and ends when the result is not Ok.
LoadSettingsResult LoadSettings(const TerminalSettings &current, const SettingsEnvironment &env, bool reapply);

} // namespace terminal
