#include "devices/lines/line_transport.h"

#include "devices/lines/cmvm_line_transport.h"
#include "devices/lines/remote_com.h"
#include "devices/lines/serial_line_transport.h"
#include "devices/lines/zul73gw_line_transport.h"

#include "core/ini/fast_ini_file.h"
#include "core/settings/settings.h"

std::string LocalNetInterfaceSetting() {
    return MainSettingsFile ? MainSettingsFile->ReadString("Setup", "LocalNetInterface", "") : std::string();
}

std::unique_ptr<LineTransport> MakeLineTransport(int kind, const std::string& host, int udpPort,
                                                 const std::string& localInterface) {
    switch (kind) {
    case 0:
        return std::make_unique<SerialLineTransport>();
    case 1: // the serial line controller behind a serial-to-UDP converter
        return std::make_unique<SerialLineTransport>(
            std::make_unique<TRemoteCOM>(host, udpPort, localInterface));
    case 2: // the gateway
        return std::make_unique<GatewayLineTransport>(host, udpPort, localInterface);
    case 3: // the network line head on a serial port
        return std::make_unique<LineHeadTransport>(std::string(), udpPort, localInterface);
    case 4: // the network line head over UDP
        return std::make_unique<LineHeadTransport>(host, udpPort, localInterface);
    default:
        return nullptr;
    }
}
