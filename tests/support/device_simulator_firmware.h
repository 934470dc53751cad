#pragma once
// The loaders of a simulated lift block, for firmware updates:
// - the link controller's byte loader (and that of other kinds): 248 version, 129 enter (answer high x 256
//   = first address), 0x82/0x83 write the next byte (answer: the address written), 0x84/0x85 read the next
//   two bytes, 247 store and restart. The same command twice in a row is a repeat: answered again, not done
//   again;
// - the lift controller's transfer through a second-generation link controller: after a service read of
//   word 0x4100 the service steps carry 0xFD then an image byte each, and 0xFE 0xFE at the end; every step
//   is acknowledged and answers the step before (0xFD brings back the byte before it, a byte brings 0xFD).
// The word method of the older controllers needs nothing here: it goes through the words of SimDevice.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SimDevice;
struct SimWord;

struct SimFirmware {
    static constexpr std::size_t FlashSize = 0x8000;

    bool Enabled = false;
    std::uint16_t Version = 0;           // answer word of command 248
    std::uint16_t LoaderStart = 0x200;   // the first address of the byte loader
    std::vector<std::uint8_t> Flash;     // what the byte loader wrote (0xFF where nothing)
    std::vector<std::uint8_t> LiftFlash; // what the transfer to the lift controller wrote
    int Restarts = 0;                    // 247 commands taken
    int TransferEnds = 0;                // completed transfers to the lift controller

    // Faults.
    // Requests answered before the device goes silent (its status becomes 0); -1: never.
    int AnswersLeft = -1;
    // Flash addresses whose byte is stored with its bits flipped.
    std::vector<std::uint32_t> BadCells;
    bool RefuseFinish = false; // 247 is not answered
    // End markers of the transfer that the lift controller answers before it restarts and falls silent; the
    // marker it restarts on is answered with nothing brought back (0).
    int EndMarkersAnswered = 2;

    // Makes a device with loaders of this version, empty memories and no faults.
    void Enable(std::uint16_t version);

    // The loader's answer to a request, or none when the request is not the loader's (it may still have
    // watched it). May make the device silent.
    std::optional<SimWord> Reply(SimDevice& device, std::uint8_t command, std::uint8_t parameter);

private:
    std::optional<SimWord> Transfer(SimDevice& device, std::uint8_t command, std::uint8_t byte);
    void Watch(std::uint8_t command, std::uint8_t byte);

    // Byte loader.
    bool InLoader_ = false;
    std::uint32_t Address_ = 0;
    std::uint8_t LastCommand_ = 0;
    std::uint16_t LastAnswer_ = 0;

    // Service steps since the last synchronisation, and the transfer they may start.
    std::string Steps_;
    std::uint8_t LastStepCommand_ = 0;
    bool TransferOn_ = false;
    bool ExpectData_ = false;
    std::uint32_t LiftAddress_ = 0;
    std::uint8_t Pending_ = 0;
    int Ends_ = 0;
    std::uint16_t LastStepAnswer_ = 0;
};
