/*
 * Speaks the requester's half of the line-request protocol. Connect opens the socket, sends the
 * greeting and accepts only the exact answer. Request then writes one hex line per request and
 * parses the reply. Any failed send, late answer or malformed reply drops the connection, so
 * Connected turns false and every later Request returns none.
 */
#include "app/block_request_client.h"

#include "app/block_request_session.h"

#include <cstdio>

TBlockRequestClient::TBlockRequestClient(std::chrono::milliseconds timeout) : Timeout_(timeout) {}

TBlockRequestClient::~TBlockRequestClient() = default;

bool TBlockRequestClient::Connect(const std::string& socketPath) {
    // A second Connect first ends any earlier session.
    Close();
    const int fd = ConnectLocalSocket(socketPath);
    if (fd < 0)
        return false;
    Lines_ = std::make_unique<TSocketLines>(fd, -1);
    std::string answer;
    if (!Lines_->Send(std::string(BlockGreeting) + "\n") ||
        Lines_->ReadLine(answer, Timeout_) != TSocketLines::Read::Line ||
        answer + "\n" != BlockGreetingAnswer) {
        Close();
        return false;
    }
    return true;
}

std::optional<BlockAnswer> TBlockRequestClient::Request(const BlockRequest& request) {
    if (!Lines_)
        return std::nullopt;
    char line[16];
    // Eight uppercase hex digits and a newline, e.g. 0x0102A0FF gives "0102A0FF\n"; nine
    // characters and the terminator fit in sixteen bytes.
    std::snprintf(line, sizeof line, "%08X\n", request.ToParam());
    std::string answer;
    if (!Lines_->Send(line) || Lines_->ReadLine(answer, Timeout_) != TSocketLines::Read::Line) {
        Close();
        return std::nullopt;
    }
    const auto parsed = ParseBlockAnswer(answer);
    // A reply that does not parse also ends the session.
    if (!parsed)
        Close();
    return parsed;
}

void TBlockRequestClient::Close() {
    Lines_.reset();
}
