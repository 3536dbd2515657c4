/*
 * Asks the kernel through SO_PEERCRED for the process and user id at the other end of a connected
 * local socket; a negative descriptor, a failing call or a short answer gives no value.
 */
#include "PeerCredentials.h"

#include <sys/socket.h>

namespace messenger {

std::optional<PeerCredentials> peerCredentials(int socketDescriptor)
{
    if (socketDescriptor < 0)
        return std::nullopt;
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 || size != sizeof credentials)
        return std::nullopt;
    return PeerCredentials{credentials.pid, credentials.uid};
}

} // namespace messenger
