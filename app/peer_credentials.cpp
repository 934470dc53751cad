/*
 * Reads pid, uid and gid of a connected peer from the kernel with SO_PEERCRED and compares the uid
 * with a given user.
 */
#include "app/peer_credentials.h"

#include <sys/socket.h>

std::optional<PeerCredentials> ReadPeerCredentials(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    // A returned size other than the struct's counts as unreadable.
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return std::nullopt;
    return PeerCredentials{peer.pid, peer.uid, peer.gid};
}

bool IsSameUserPeer(const std::optional<PeerCredentials>& peer, uid_t own) {
    return peer && peer->Uid == own;
}
