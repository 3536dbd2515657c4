#pragma once

#include <optional>

#include <sys/types.h>

namespace messenger {

// Who is at the other end of a connected local socket, as the kernel recorded it when that
// process connected or started listening (SO_PEERCRED); no value when the descriptor tells nothing.
struct PeerCredentials {
    pid_t pid = 0;
    uid_t uid = 0;
};
std::optional<PeerCredentials> peerCredentials(int socketDescriptor);

} // namespace messenger
