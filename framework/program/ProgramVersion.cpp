#include "ProgramVersion.h"

namespace program {
namespace {

// Kept by the linker although nothing reads it: its reader is the installer, on the file.
[[gnu::used, gnu::retain, gnu::section(".stampwise_version")]] const char kVersionRecord[] =
    "FileVersion=" STAMPWISE_VERSION;

} // namespace

std::string versionText(std::string_view program)
{
    return std::string(program) + ' ' + std::string(kFileVersion);
}

} // namespace program
