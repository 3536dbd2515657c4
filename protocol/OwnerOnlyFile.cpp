/*
 * Creates, opens and writes files so that only their owner may read or write them, using POSIX
 * calls directly. openOwnerOnly is the common path: it opens without following links, creates with
 * mode 0600, then strips group and other bits through the open descriptor. makeOwnerOnly and
 * writeOwnerOnly build on it. tightenIfPresent and createOwnerOnlyIfMissing work without opening a
 * file that already exists.
 */
#include "OwnerOnlyFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace protocol {
namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr mode_t kOthers = S_IRWXG | S_IRWXO;

// Drops group and other permissions of an open file; the owner's stay as they are.
bool tighten(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    // True without a chmod when no group or other bit is set; otherwise only the owner bits stay,
    // so 0644 becomes 0600 and 0755 becomes 0700.
    return (info.st_mode & kOthers) == 0 || ::fchmod(fd, info.st_mode & S_IRWXU) == 0;
}

} // namespace

int openOwnerOnly(const std::filesystem::path &file, int flags)
{
    // The 0600 mode applies only when the file is created; a file that exists keeps its mode until
    // tighten runs on the descriptor.
    const int fd = ::open(file.c_str(), flags | O_CREAT | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    if (fd < 0)
        return -1;
    if (!tighten(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool makeOwnerOnly(const std::filesystem::path &file)
{
    const int fd = openOwnerOnly(file, O_RDWR);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void tightenIfPresent(const std::filesystem::path &file)
{
    struct stat info {};
    // lstat does not follow a symbolic link; links, non-regular files and files already without
    // group or other bits are left alone, and chmod's result is not checked.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || (info.st_mode & kOthers) == 0)
        return;
    ::chmod(file.c_str(), info.st_mode & S_IRWXU);
}

bool createOwnerOnlyIfMissing(const std::filesystem::path &file)
{
    // O_EXCL makes the existence test and the creation one step; EEXIST means the file was already
    // there, which counts as success.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    if (fd < 0)
        return errno == EEXIST;
    ::close(fd);
    return true;
}

bool writeOwnerOnly(const std::filesystem::path &file, std::string_view bytes, WriteMode mode)
{
    // Truncated only once the file is known to be owner-only.
    const int fd = openOwnerOnly(file, O_WRONLY | (mode == WriteMode::Append ? O_APPEND : 0));
    if (fd < 0)
        return false;
    // Replace mode truncates only after tighten succeeded, through the same descriptor; append
    // mode never truncates.
    bool ok = mode == WriteMode::Append || ::ftruncate(fd, 0) == 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        // write may take fewer bytes than asked; the loop resumes from done until every byte is
        // written.
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        // A zero-byte write, or an error other than EINTR, ends the loop with false.
        ok = written > 0;
        if (ok)
            done += static_cast<std::size_t>(written);
    }
    // The close result counts too, so an error reported at close fails the whole write.
    return ::close(fd) == 0 && ok;
}

} // namespace protocol
