#pragma once

#include "TerminalSettings.h"

#include <ReplyList.h>
#include <Scrambler.h>

namespace terminal {

// Reads the keys of the settings reply into the record, then the project exceptions. Missing
// or non-numeric values take their defaults. With `reapply` the language stays as it is.
// Texts are decoded in the record's language (after LanguageId was read).
void applySettingsReply(TerminalSettings &settings, const protocol::ReplyList &reply,
                        const protocol::Scrambler &scrambler, bool reapply);

// The window title from Name, issingleorg and Organization; `fallback` when Name is empty.
QString organizationTitle(const QString &name, const QString &issingleorg, const QString &organization,
                          const QString &fallback);

// "Name1|Name2" -> controls with their required level (last character of each item).
std::vector<RequiredField> parseRequiredFields(const QString &text);

// Entries of an extra field's pick list from custextraN.
QStringList extraFieldItems(std::string_view custextra, int type, const protocol::Scrambler &scrambler,
                            int language);

} // namespace terminal
