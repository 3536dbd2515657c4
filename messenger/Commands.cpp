/*
 * Maps the exact command texts to Command values and back, and tells the camera reader what to do
 * with a text it receives. All of this comes from one table, in which each text's command, reply
 * and action are listed once.
 */
#include "Commands.h"

#include <array>

namespace messenger {

namespace {

struct CommandRow {
    Command command;
    std::string_view text;
    std::string_view readerReply;
    ReaderAction readerAction;
};

// Only StartCamera carries a reply. Started is in the table so commandOf knows it, but its
// ShowUnknown action makes readerStepFor treat it like any other text.
constexpr std::array<CommandRow, 6> kCommands{{
    {Command::StartCamera, kStartCamera, kStarted, ReaderAction::StartCamera},
    {Command::Started, kStarted, {}, ReaderAction::ShowUnknown},
    {Command::ShowCamera, kShowCamera, {}, ReaderAction::ShowWindow},
    {Command::HideCamera, kHideCamera, {}, ReaderAction::HideWindow},
    {Command::StopCamera, kStopCamera, {}, ReaderAction::StopCamera},
    {Command::KillCamera, kKillCamera, {}, ReaderAction::StopCameraAndEnd},
}};

// A linear, case-sensitive search of the table; nullptr for any other text.
const CommandRow *rowOf(std::string_view text)
{
    for (const auto &row : kCommands)
        if (row.text == text)
            return &row;
    return nullptr;
}

} // namespace

Command commandOf(std::string_view text)
{
    const auto *row = rowOf(text);
    return row ? row->command : Command::None;
}

std::string_view commandText(Command command)
{
    for (const auto &row : kCommands)
        if (row.command == command)
            return row.text;
    // Command::None has no row, so it gives an empty text.
    return {};
}

ReaderStep readerStepFor(std::string_view text)
{
    const auto *row = rowOf(text);
    if (row && row->readerAction != ReaderAction::ShowUnknown)
        return {row->readerReply, row->readerAction, {}};
    // For example, "hello" gives no reply, the ShowUnknown action and the message "command
    // unknown: hello".
    return {{}, ReaderAction::ShowUnknown, "command unknown: " + std::string(text)};
}

} // namespace messenger
