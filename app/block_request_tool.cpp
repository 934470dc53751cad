// Line requests of another program from the command line, over the running workstation's local socket:
//   kavlo_block_request [-s socket] [-t milliseconds] REQUEST...
// Each REQUEST is the lParam of one request as eight hex digits (command, line, b1, b0); each answer is
// printed on a line of its own as the answer's wParam and lParam in hex. The session, and with it every line
// taken, ends when the program ends. Exit 0 when every request was answered, 1 on wrong arguments, 2 when
// the workstation could not be reached, 3 when the session ended early.
#include "app/block_request_client.h"
#include "app/block_request_session.h"
#include "app/runtime_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::string socket = ProgramSocketPath();
    long timeout = 10000;
    std::vector<BlockRequest> requests;
    for (int n = 1; n < argc; ++n) {
        const std::string arg = argv[n];
        if (arg == "-s" && n + 1 < argc) {
            socket = argv[++n];
        } else if (arg == "-t" && n + 1 < argc) {
            timeout = std::strtol(argv[++n], nullptr, 10);
        } else if (const auto request = ParseBlockRequest(arg)) {
            requests.push_back(*request);
        } else {
            std::fprintf(stderr, "usage: %s [-s socket] [-t milliseconds] XXXXXXXX...\n", argv[0]);
            return 1;
        }
    }
    if (timeout <= 0)
        return 1;
    TBlockRequestClient client{std::chrono::milliseconds(timeout)};
    if (!client.Connect(socket)) {
        std::fprintf(stderr, "%s: no workstation at %s\n", argv[0], socket.c_str());
        return 2;
    }
    for (const BlockRequest& request : requests) {
        const auto answer = client.Request(request);
        if (!answer)
            return 3;
        std::fputs(FormatBlockAnswer(*answer).c_str(), stdout);
        std::fflush(stdout);
    }
    return 0;
}
