#pragma once
// The gateway's and the network line head's side of the CMD3 and CMD4 frames, over the simulated line
// controller. A CMD3 frame becomes the letter request of the serial line ('X', 'Z', '1' for the threshold,
// 'V' for the version), so the devices answer exactly as they do on a serial line and the request log reads
// the same; the answer goes back as a frame. CMD4 frames get the device's Data answers. The line head's
// voice commands are answered too. No I/O and no clock: bytes in, answers (with their delays) out.
//
// The line controller's Fault applies to the answer frames: silent (nothing), wrong-letter (the ESC byte),
// wrong-value (byte 1, so the checksum fails), truncate (the last byte left out).
#include "tests/support/device_simulator_engine.h"
#include "tests/support/device_simulator_net_state.h"

#include <cstdint>
#include <string>
#include <vector>

class NetFrameEngine {
public:
    // line: the devices' line (select byte) this gateway port or line head serves.
    NetFrameEngine(SimLineController& state, SimVoice& voice, std::uint8_t line = 0);

    void SetLine(std::uint8_t line) { Line_ = line; }
    // One byte from the workstation; the answers to send, in order.
    std::vector<SimOutput> Feed(std::uint8_t byte);
    // Drops a frame that stopped half-way (the gateway at the end of every datagram).
    void ResetFrame();
    bool InFrame() const { return !Frame_.empty() || PendingEsc_; }

    // Every request: the letter requests as on a serial line ("X 11 01 00", "1 20", "V 00"), and
    // "CMD3 aa cc dd rr" (other CMD3 to the line head), "CMD4 aa cc: bytes", "VOICE OPEN aa pp",
    // "VOICE CLOSE", "VOICE LISTEN", "VOICE TALK", "BAD CHECKSUM" (frames left unanswered).
    std::vector<std::string>& Requests() { return Serial_.Requests; }
    const std::vector<std::string>& Requests() const { return Serial_.Requests; }

private:
    enum class Mode { Frames, Talk };

    std::vector<SimOutput> Complete();
    std::vector<SimOutput> Cmd3();
    std::vector<SimOutput> Cmd4();
    std::vector<SimOutput> Voice();
    // The serial answer of a letter request, with the line controller's fault left out.
    SimOutput Letter(std::string request);
    SimOutput Spoiled(std::string frame, int delayMs) const;

    SimLineController& State_;
    SimVoice& Voice_;
    LineControllerEngine Serial_;
    std::uint8_t Line_;
    std::string Frame_;
    Mode Mode_ = Mode::Frames;
    bool PendingEsc_ = false; // talking: an ESC came, the next byte tells audio from a command
};
