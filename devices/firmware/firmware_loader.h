#pragma once
// The firmware loader: a worker thread that writes an Intel HEX image into the link controller of a lift
// block, the lift controller behind it, or a block of another kind with the same loader. It holds the
// device's line for the whole update and reports to its window by posted messages only, so a window that
// closes meanwhile costs it nothing: it stops at the next byte or word once told to terminate.
//
// Three ways in, by the device:
// - the byte loader (link controllers of version 100 on, and other kinds): commands 129, 0x82/0x83 per
//   byte, 0x84/0x85 to read back, 247 to store and restart;
// - the word method (older controllers with two program pages at words 0 and 0x1000, word 1 selecting the
//   active page): the link controller through commands 120..123, the lift controller through the service
//   word sequences;
// - the lift controller behind a link controller of version 150 on: the image bytes as service steps.
#include "devices/firmware/firmware_hex_file.h"
#include "devices/firmware/firmware_results.h"
#include "devices/firmware/lcf_line_access.h"
#include "platform/thread.h"
#include "platform/window_messages.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class LIFTBLOCK;
class TGraphPoint;

// Messages to the update window.
// wParam: current step; lParam: the first step in the low 32 bits, the last in the high 32 bits.
inline constexpr UINT WM_UPD_PROGRESS = WM_APP + 440;
// Text: the loader's current action (page written, verification, transfer).
inline constexpr UINT WM_UPD_PAGE = WM_APP + 441;
// Text: what is being updated (controller and version, or the kind's short name).
inline constexpr UINT WM_UPD_KIND = WM_APP + 442;
// Restart the elapsed-time clock (verification starts).
inline constexpr UINT WM_UPD_CLOCK = WM_APP + 443;
// lParam: the result code, once, after the line was given back.
inline constexpr UINT WM_UPD_RESULT = WM_APP + 444;

struct UpdProgress {
    std::int32_t Minimum = 0;
    std::int32_t Current = 0;
    std::int32_t Maximum = 0;
};
// The progress carried by a WM_UPD_PROGRESS message.
UpdProgress UpdProgressOf(const Message& message);

class ThrUpd : public TThread {
public:
    static constexpr std::int32_t MinimumWords = 512;

    // Created suspended. kind 0: the lift block's own controllers (liftController: the one behind the link
    // controller); another kind: a block of that device kind. The line access and the device must outlive
    // the thread; window 0 reports to nobody.
    ThrUpd(std::int32_t kind, bool verify, bool liftController, std::shared_ptr<TGraphPoint> device,
           PointLineAccess& line, HWND window);
    ~ThrUpd() override;

    // Set by the creator before Resume.
    std::string FileName;
    bool Check = false; // compare the image with the device before writing

    // The result once the thread has ended: -1 success, 1..21 failure; 0 while running.
    std::int32_t Result() const { return Result_.load(); }

protected:
    void Execute() override;

private:
    std::int32_t Update();
    std::int32_t ByteLoader(HEXFILE& hex, bool otherKind);
    std::int32_t WordMethod(HEXFILE& hex);
    std::int32_t LiftTransfer(HEXFILE& hex);

    // Byte loader pieces.
    bool Send(std::uint8_t parameter, std::uint8_t command, bool otherKind);
    // Up to 50 requests; false when all failed or the thread is to end (aborted set).
    bool SendTries(std::uint8_t parameter, std::uint8_t command, bool otherKind, bool& aborted);
    std::int32_t ReadBack(HEXFILE& hex, std::int32_t first, std::int32_t last, bool otherKind);
    // Word method pieces.
    bool ReadDeviceWord(std::uint16_t address, std::uint16_t& value);
    bool WriteDeviceWord(std::uint16_t address, std::uint16_t value);
    std::int32_t VerifyWords(HEXFILE& hex, std::uint32_t words);

    void ReportProgress();
    void ReportPage();
    void ReportAction(const std::string& text);
    void ReportKind(const std::string& text);
    void RestartClock();

    LIFTBLOCK* Block = nullptr;
    std::string StatusText;
    const bool LiftController;
    std::int32_t ProgressMinimum = 0;
    std::int32_t ProgressCurrent = 0;
    std::int32_t ProgressMaximum = 0;
    std::uint8_t Page = 0; // 1: writing page 1
    const std::shared_ptr<TGraphPoint> Device;
    bool AddressCheck = true;
    std::uint16_t Version = 0;
    const bool Verify;
    const std::int32_t Kind;

    PointLineAccess& Line;
    const HWND Window;
    std::atomic<std::int32_t> Result_{UpdResult::Running};
};
