/*
 * Implements the hash-secret command. It reads one line from the input, with echo off when that
 * input is a terminal, hashes it with hashSecret and writes the hash to the output. The prompt and
 * errors go to the error stream. NoEcho ties the echo setting to a scope, so the terminal is
 * restored before any message or exit code follows.
 */
#include "HashSecretCommand.h"

#include "SecretHash.h"

#include <string>

#include <termios.h>
#include <unistd.h>

namespace customers {
namespace {

// Switches the terminal's echo off for as long as it lives.
class NoEcho {
public:
    explicit NoEcho(int fd) : m_fd(fd)
    {
        // Echo changes only for a terminal whose settings could be read; otherwise active() stays
        // false and the destructor does nothing.
        if (::isatty(fd) && ::tcgetattr(fd, &m_saved) == 0) {
            termios quiet = m_saved;
            quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
            m_active = ::tcsetattr(fd, TCSAFLUSH, &quiet) == 0;
        }
    }
    ~NoEcho()
    {
        if (m_active)
            ::tcsetattr(m_fd, TCSAFLUSH, &m_saved);
    }
    NoEcho(const NoEcho &) = delete;
    NoEcho &operator=(const NoEcho &) = delete;
    bool active() const { return m_active; }

private:
    int m_fd;
    termios m_saved{};
    bool m_active = false;
};

} // namespace

int hashSecretCommand(std::FILE *in, std::FILE *out, std::FILE *err)
{
    std::string secret;
    {
        NoEcho noEcho(::fileno(in));
        if (noEcho.active())
            std::fputs("Secret: ", err);
        // Reads until a newline or the end of input; the newline itself is not kept.
        for (int c; (c = std::fgetc(in)) != EOF && c != '\n';)
            secret += static_cast<char>(c);
        if (noEcho.active())
            std::fputs("\n", err);
    }
    // Drops the CR that a CR LF line ending leaves.
    if (!secret.empty() && secret.back() == '\r')
        secret.pop_back();
    if (secret.empty()) {
        std::fputs("stampwise: no secret given on the standard input\n", err);
        return 2;
    }
    const std::string hash = hashSecret(secret);
    // The secret's characters are overwritten with zeros once the hash is made.
    secret.assign(secret.size(), '\0');
    if (hash.empty()) {
        std::fputs("stampwise: the system gave no random salt\n", err);
        return 1;
    }
    std::fprintf(out, "%s\n", hash.c_str());
    return 0;
}

} // namespace customers
