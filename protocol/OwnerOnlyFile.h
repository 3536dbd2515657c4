#pragma once

#include <filesystem>
#include <string_view>

namespace protocol {

// Files that hold customers' data (trace, logs, receipts, databases) are their owner's alone.
// Links are not followed; a file that already exists with group or other permissions is
// tightened to its owner's permissions before anything is written.

// Opens the file with `flags` (O_RDWR, O_WRONLY | O_APPEND, ...), creating it as 0600 when it
// is missing. -1 when it cannot be opened or not be made owner-only.
int openOwnerOnly(const std::filesystem::path &file, int flags);

// Creates the file (empty) or tightens the one that is there. False when neither works.
bool makeOwnerOnly(const std::filesystem::path &file);

// Tightens a file that exists; a missing file is left missing.
void tightenIfPresent(const std::filesystem::path &file);

enum class WriteMode { Replace, Append };

// Writes the bytes to an owner-only file, replacing or appending. False on any failure.
bool writeOwnerOnly(const std::filesystem::path &file, std::string_view bytes, WriteMode mode);

} // namespace protocol
