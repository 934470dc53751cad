#pragma once
// Socket errors after which the monitoring link counts as lost (the peer reset or aborted the connection,
// or it is gone).
#include <cerrno>

inline bool IsLinkLostError(int error) {
    return error == ECONNRESET || error == ECONNABORTED || error == EPIPE || error == ENOTCONN;
}
