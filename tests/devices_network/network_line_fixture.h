#pragma once
// A LIFTBLOCK line over each network kind of transport, with the device simulator on the other side:
//   kind 1: the serial line controller behind a serial-to-UDP converter (TRemoteCOM over UDP loopback);
//   kind 2: the gateway (ZUL73GW over UDP loopback);
//   kind 3: the network line head on a serial port (CMVM on a pseudo-terminal).
#include "core/record/graph_point.h"
#include "devices/lines/cmvm_line_transport.h"
#include "devices/lines/remote_com.h"
#include "devices/lines/serial_line_transport.h"
#include "devices/lines/zul73gw_client.h"
#include "devices/lines/zul73gw_line_transport.h"
#include "devices/protocol/lift_block.h"
#include "devices/transport/serial_port_path.h"
#include "tests/support/device_simulator_net.h"
#include "tests/support/loopback_peers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Requests = std::vector<std::string>;

inline constexpr int ConverterKind = 1;
inline constexpr int GatewayKind = 2;
inline constexpr int HeadKind = 3;

inline std::string KindName(const ::testing::TestParamInfo<int>& info) {
    switch (info.param) {
    case ConverterKind:
        return "Converter";
    case GatewayKind:
        return "Gateway";
    default:
        return "LineHead";
    }
}

inline NetSimOptions SimOptionsFor(int kind) {
    NetSimOptions options;
    options.Link = kind == ConverterKind ? SimLink::Converter
                   : kind == GatewayKind ? SimLink::Gateway
                                         : SimLink::Head;
    return options;
}

inline std::shared_ptr<TGraphPoint> LiftOn(std::uint8_t luch, std::uint8_t adr, std::uint8_t pulseWidth,
                                           std::uint8_t porog, std::uint8_t attem) {
    auto point = std::make_shared<TGraphPoint>(0, 0, 0, "Лифт", 0);
    point->Luch = luch;
    point->Adr = adr;
    point->PulseWidth = pulseWidth;
    point->Porog = porog;
    point->Attem = attem;
    return point;
}

class NetworkLine : public ::testing::TestWithParam<int> {
protected:
    static constexpr int ComNumber = 11; // the line head's port 10
    static constexpr int ConverterPort = 3;
    // Generous, so that a loaded machine does not turn an answer into a time-out.
    static constexpr int ConverterTimeoutMs = 500;
    // Time-outs here are the simulator's silence, never a late answer: no quiet time worth waiting.
    static constexpr int QuietMs = 5;

    NetworkLine() : kind(GetParam()), sim(SimOptionsFor(GetParam())) {
        switch (kind) {
        case ConverterKind: {
            auto port = std::make_unique<TRemoteCOM>("127.0.0.1", sim.UdpPort());
            converter = port.get();
            auto transport = std::make_unique<SerialLineTransport>(std::move(port));
            serial = transport.get();
            serial->LateAnswerQuietMs = QuietMs;
            block.Init(kind, std::move(transport), false);
            break;
        }
        case GatewayKind: {
            auto transport = std::make_unique<GatewayLineTransport>("127.0.0.1", sim.UdpPort());
            gateway = &transport->Gateway();
            block.Init(kind, std::move(transport), false);
            break;
        }
        default: {
            SetSerialDevicePath(ComNumber, sim.SlavePath());
            auto transport = std::make_unique<LineHeadTransport>("", 0);
            head = &transport->Head();
            head->LateAnswerQuietMs = QuietMs;
            block.Init(kind, std::move(transport), false);
            break;
        }
        }
    }
    ~NetworkLine() override { ClearSerialDevicePaths(); }

    void SetUp() override {
        ASSERT_TRUE(block.Open(kind == HeadKind ? ComNumber - 1 : kind == ConverterKind ? ConverterPort : 0));
        if (converter)
            ASSERT_TRUE(converter->SetTimeout(ConverterTimeoutMs));
    }

    bool Serial() const { return kind == ConverterKind; }

    // A lift block at (line, address) answering command 1 with high, low.
    void AddDevice(std::uint8_t line, std::uint8_t address, std::uint8_t high = 0, std::uint8_t low = 0) {
        sim.Change([&](SimLineController& c) { c.Device(line, address).Commands[1] = {high, low}; });
    }
    // Selects the line (only the serial kinds send anything) and forgets the requests so far.
    void Select(std::uint8_t line) {
        ASSERT_TRUE(block.SelectRay(line));
        sim.ClearRequests();
    }
    // The request to address 17, command 1, parameter 0.
    void Target() {
        block.Address = 17;
        block.RequestCommand = 1;
        block.RequestParam = 0;
    }

    const int kind;
    NetDeviceSimulator sim;
    LIFTBLOCK block;
    TRemoteCOM* converter = nullptr; // owned by the block's transport
    SerialLineTransport* serial = nullptr;
    ZUL73GW* gateway = nullptr;
    CMVM* head = nullptr;
};
