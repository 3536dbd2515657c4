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

// Tightens a regular file that exists, by its path: no descriptor of it is opened or closed, so
// this is safe for files the process holds POSIX locks on (closing any descriptor of a file
// drops them all, an SQLite database's among them). A missing file is left missing.
void tightenIfPresent(const std::filesystem::path &file);

// Creates the file empty and owner-only when it is missing (true), or leaves the one that is there
// alone (true as well). Only a file this call creates is opened (and closed): nothing else holds
// locks on it yet. False with errno set when it cannot be created.
bool createOwnerOnlyIfMissing(const std::filesystem::path &file);

enum class WriteMode { Replace, Append };

// Writes the bytes to an owner-only file, replacing or appending. False on any failure.
bool writeOwnerOnly(const std::filesystem::path &file, std::string_view bytes, WriteMode mode);

} // namespace protocol
