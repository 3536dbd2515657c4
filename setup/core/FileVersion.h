#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace setup {

// The version record the build puts into each program file (see ProgramVersion.h): the text
// after "FileVersion=" in the file's version section, "a.b.c.d". Nothing when the bytes are not
// a 64-bit little-endian ELF file or hold no readable record. Pure: the caller reads the file.
std::optional<std::string> readVersionRecord(std::string_view file);

// The version record of the program file at `path`; nothing when it cannot be read or has none.
std::optional<std::string> readVersionRecordOfFile(const QString &path);

// The version the installer shows: the file version without its build number ("2.1.0.5" ->
// "2.1.0"); a version of fewer parts is shown whole.
QString shownVersion(std::string_view fileVersion);

} // namespace setup
