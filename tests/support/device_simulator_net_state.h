#pragma once
// What the network sides of the device simulator keep besides the line controller: how the workstation
// reaches it, the converter's serial port, the gateway's text interface, the line head's voice stream,
// and the misbehaviour of the link itself.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// How the simulated line controller is reached.
enum class SimLink {
    Pty,       // the serial line controller on a pseudo-terminal (line kind 0)
    Converter, // the same behind a serial-to-UDP converter (kind 1)
    Gateway,   // the gateway: CMD3/CMD4 datagrams, one UDP port per line, text commands over TCP (kind 2)
    Head,      // the network line head: CMD3/CMD4 frames on a pseudo-terminal (kind 3)
};
// "pty", "udp", "gateway", "head" (any letter case).
std::optional<SimLink> SimLinkNamed(std::string_view name);

// Misbehaviour of the link, applied to the next answers (datagrams of the converter and the gateway,
// frames of the line head) while FaultCount is not 0.
enum class NetFault {
    None,
    Lost,    // the answer is not sent
    Late,    // the answer goes FaultDelayMs late
    Garbled, // converter: another command byte; gateway and line head: the checksum is off by one
    Short,   // converter: a 3-byte datagram; gateway and line head: the last byte is left out
    Stale,   // converter: a copy with the previous packet number goes first
};

// The converter's serial port as the workstation set it.
struct SimConverterPort {
    bool Open = false;
    std::int32_t Port = 0, BaudIndex = 0, Parity = 0, StopBits = 0, InBuffer = 0, OutBuffer = 0;
    int TimeoutMs = 100; // read time-out constant
    bool Dtr = false;
    bool Rts = false;
    std::int16_t Mic = 0, Aux = 0; // remote volume
    bool Recording = false;
};

// The gateway's text interface.
struct SimGatewayText {
    bool Greeting = true; // "220" on connect
    std::string Sdp = "0 0 0";
    std::string Version = "ZUL73GW 1.0";
    // Voice state (240, 241, 242) and level of a line (0-based); lines not listed answer "240 0".
    std::map<int, std::pair<int, int>> VoiceStates;
    std::map<int, bool> Transmit; // last direction set per line
};

// The line head's voice stream.
struct SimVoice {
    std::string Received; // audio the workstation sent while talking, ESC pairs undone
    std::string Audio;    // what the line head sends after a listen request
};

struct SimNetState {
    SimConverterPort Converter;
    SimGatewayText Gateway;
    SimVoice Voice;
    NetFault Fault = NetFault::None;
    int FaultCount = 0; // answers still to spoil; -1 = all
    int FaultDelayMs = 0;
    // Converter: only the answers to this tunnel command are spoiled (0 = any).
    std::uint8_t FaultCommand = 0;

    // The fault for the next answer (counted down); None when none is due. command: the converter's
    // tunnel command of the answer, 0 elsewhere.
    NetFault TakeFault(std::uint8_t command = 0);
};
