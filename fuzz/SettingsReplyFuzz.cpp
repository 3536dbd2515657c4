// The settings call's reply read into the settings record, with its project exceptions.
#include "FuzzSupport.h"

#include <SettingsReply.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const protocol::ReplyList reply = protocol::ParseReply(fuzz::textOf(data, size));
    const protocol::Scrambler scrambler = fuzz::demoScrambler();
    for (const bool reapply : {false, true}) {
        terminal::TerminalSettings settings;
        settings.LanguageId = 2; // a language with its own letter mapping
        terminal::applySettingsReply(settings, reply, scrambler, reapply);
    }
    return 0;
}
