#pragma once
// Who is at the other end of the program's local socket: only processes of the same user are served.
#include <optional>

#include <sys/types.h>

struct PeerCredentials {
    pid_t Pid = 0;
    uid_t Uid = 0;
    gid_t Gid = 0;
};

// What the kernel recorded of the process that connected a local socket (SO_PEERCRED); none when it cannot
// be read.
std::optional<PeerCredentials> ReadPeerCredentials(int socket);
// True only for a peer whose credentials were read and whose user is the given one.
bool IsSameUserPeer(const std::optional<PeerCredentials>& peer, uid_t own);
