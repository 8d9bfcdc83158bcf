/*
 * Turns on TCP keep-alive probing, and a user timeout for unacknowledged data, on an already
 * connected socket. It uses the system's TCP socket options with the values from the header.
 */
#include "platform/SocketLiveness.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace gr {

bool NoticeSilentDrops(qintptr socketDescriptor) {
    if (socketDescriptor < 0) return false;
    const int fd = int(socketDescriptor);
    const int on = 1;
    const unsigned int unacknowledged = kUnacknowledgedMs;
    // Every option is tried even after one fails, and all records whether each of them was
    // accepted.
    bool all = setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on) == 0;
    all = setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepAliveIdleS, sizeof kKeepAliveIdleS) == 0 && all;
    all = setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepAliveIntervalS, sizeof kKeepAliveIntervalS) == 0 &&
          all;
    all = setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepAliveProbes, sizeof kKeepAliveProbes) == 0 && all;
    all = setsockopt(fd, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacknowledged, sizeof unacknowledged) == 0 && all;
    return all;
}

} // namespace gr
