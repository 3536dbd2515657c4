#pragma once

#include <string>
#include <string_view>

namespace program {

// The four-part version of every program of this build (a.b.c.d), set once by the top
// CMakeLists' project(VERSION ...).
inline constexpr std::string_view kFileVersion = STAMPWISE_VERSION;

// The program file's version record: an ELF section holding "FileVersion=a.b.c.d", which the
// installer reads from the file it installs without running it. Every program that links this
// library carries it.
inline constexpr std::string_view kVersionSection = ".stampwise_version";
inline constexpr std::string_view kVersionKey = "FileVersion=";

// "<program> <version>": what `--version` prints.
std::string versionText(std::string_view program);

} // namespace program
