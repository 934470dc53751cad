#pragma once
// The requester's side of line requests over the workstation's local socket (protocol in
// block_request_session.h): for other programs of the same user and for tests.
#include "app/socket_lines.h"
#include "core/services/main_window_messages.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

class TBlockRequestClient {
public:
    // timeout: how long a connection and each answer are waited for.
    explicit TBlockRequestClient(std::chrono::milliseconds timeout = std::chrono::seconds(10));
    ~TBlockRequestClient();

    // Connects and opens a session; false when the workstation does not run or refuses.
    bool Connect(const std::string& socketPath);
    // One request and its answer; none when the session ended or the answer did not come in time (the
    // session is then closed: an answer that comes late would be taken for the next one).
    std::optional<BlockAnswer> Request(const BlockRequest& request);
    // Ends the session; the lines it holds go back.
    void Close();
    bool Connected() const { return Lines_ != nullptr; }

private:
    std::chrono::milliseconds Timeout_;
    std::unique_ptr<TSocketLines> Lines_;
};
