#pragma once
// The sound card's wave input and output as the capture and playback objects see it: a device opened
// with a format takes blocks, fills (input) or plays (output) them in order and hands each back through a
// notification to the owner's worker thread. Notifications are only ever queued, never run inside a call
// of the device, so a caller may hold its own lock around these calls.
#include "audio/wave_format.h"
#include "platform/window_messages.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Notification numbers, posted to the worker thread and forwarded to a notify window.
inline constexpr UINT MM_WOM_OPEN = 0x3BB;
inline constexpr UINT MM_WOM_CLOSE = 0x3BC;
inline constexpr UINT MM_WOM_DONE = 0x3BD;
inline constexpr UINT MM_WIM_OPEN = 0x3BE;
inline constexpr UINT MM_WIM_CLOSE = 0x3BF;
inline constexpr UINT MM_WIM_DATA = 0x3C0;

// Result codes of the device calls, each with a text (WaveResultText).
inline constexpr std::uint32_t MMSYSERR_NOERROR = 0;
inline constexpr std::uint32_t MMSYSERR_ERROR = 1;
inline constexpr std::uint32_t MMSYSERR_BADDEVICEID = 2;
inline constexpr std::uint32_t MMSYSERR_ALLOCATED = 4;
inline constexpr std::uint32_t MMSYSERR_INVALHANDLE = 5;
inline constexpr std::uint32_t MMSYSERR_NODRIVER = 6;
inline constexpr std::uint32_t MMSYSERR_NOMEM = 7;
inline constexpr std::uint32_t MMSYSERR_INVALPARAM = 11;
inline constexpr std::uint32_t WAVERR_BADFORMAT = 32;
inline constexpr std::uint32_t WAVERR_STILLPLAYING = 33;

std::string WaveResultText(std::uint32_t result);

enum class WaveDirection { Input, Output };

// One block: the header with its own data buffer. Input: the device writes up to Data.size() bytes and
// sets BytesRecorded. Output: the device plays the whole of Data.
struct WaveBlock {
    std::vector<std::uint8_t> Data;
    std::uint32_t BytesRecorded = 0;
    bool Done = false;
};

// Where a device's notifications go: the open and close notifications carry no block, the data (done)
// notification the block handed back.
using WaveNotify = std::function<void(UINT message, WaveBlock* block)>;

class WaveDevice {
public:
    virtual ~WaveDevice() = default;
    // Hands a block to the device; it comes back by a data (done) notification.
    virtual std::uint32_t AddBuffer(WaveBlock& block) = 0;
    // Input: starts capturing into the queued blocks. Output: resumes playing after Pause.
    virtual std::uint32_t Start() = 0;
    // Input: stops capturing; the block being filled comes back with what it holds, the others stay
    // queued. Output: pauses; the blocks stay queued.
    virtual std::uint32_t Stop() = 0;
    // Stops and hands every queued block back, in order, before it returns.
    virtual std::uint32_t Reset() = 0;
    // Closes the device: refused (WAVERR_STILLPLAYING) while blocks are queued; posts the close
    // notification. No notification follows it.
    virtual std::uint32_t Close() = 0;
};

class WaveBackend {
public:
    virtual ~WaveBackend() = default;
    // The devices of one direction, in the order their indexes count.
    virtual std::vector<std::string> DeviceNames(WaveDirection direction) = 0;
    // Opens device index (-1: the default device) with the format; notifications go to notify, the
    // open notification first. On failure device stays null.
    virtual std::uint32_t Open(WaveDirection direction, int index, const WaveFormatEx& format,
                               WaveNotify notify, std::unique_ptr<WaveDevice>& device) = 0;
};

// The index of the first device of the direction whose name equals the text without regard to letter
// case; -1 when none does (the default device).
int FindWaveDevice(WaveBackend& backend, WaveDirection direction, const std::string& name);

class AlsaWaveBackend;
// The ALSA devices of the program.
AlsaWaveBackend& ProgramAlsaBackend();
// The program's sound card (ALSA). Until start-up or a test installs another one, the ALSA backend with
// the "default" devices.
WaveBackend& DefaultWaveBackend();
// Installs a backend for the whole program (null puts the ALSA one back). It must outlive its use.
void SetDefaultWaveBackend(WaveBackend* backend);
