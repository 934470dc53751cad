#include "devices/line_transport.h"

#include "devices/serial_line_transport.h"

std::unique_ptr<LineTransport> MakeLineTransport(int kind, const std::string& host, int udpPort) {
    (void)host;
    (void)udpPort;
    switch (kind) {
    case 0:
        return std::make_unique<SerialLineTransport>();
    default:
        // Kinds 1..4 (UDP converter, gateway, network line head) get their transports here.
        return nullptr;
    }
}
