// The word method of the older controllers: two program pages, at word 0 and word 0x1000; word 1 tells
// the boot code which one runs. The new image goes to the other page, and only when it is all there does
// word 1 switch over.
#include "devices/firmware/firmware_loader.h"
#include "devices/firmware/update_report.h"
#include "devices/protocol/lift_block.h"
#include "devices/protocol/line_commands.h"

#include <cstdio>

namespace {

constexpr std::uint16_t PageZeroMarker = 0x120A; // page 0 runs: write page 1
constexpr std::uint16_t PageOneMarker = 0x160A;  // page 1 runs: write page 0
constexpr std::uint16_t PageSize = 0x1000;       // words
constexpr std::uint16_t MarkerWord = 1;
constexpr std::uint16_t BoardWord = 3; // high byte: image kind, low byte: board version
constexpr std::uint16_t LinkSetupWord = 4;
constexpr std::uint16_t LinkSetupValue = 0x2805;
constexpr std::uint32_t FirstWord = 5;
constexpr std::uint8_t LiftImage = 0x30;
constexpr std::uint8_t LinkImage = 0x39;
constexpr std::uint8_t FinishCommand = 247;
constexpr std::uint8_t FinishAttempts = 10;

void ReportMismatch(std::uint32_t address, std::uint8_t read, std::uint8_t written) {
    char line[64];
    std::snprintf(line, sizeof line, "Aдрес: %04X  Записан %02X вместо %02X", address, read, written);
    AppendUpdateReport(line, true, true);
}

} // namespace

bool ThrUpd::ReadDeviceWord(std::uint16_t address, std::uint16_t& value) {
    if (!LiftController)
        return ReadWord(*Block, address, value);
    value = ServiceReadWord(*Block, address);
    return Block->Error == LineError::None;
}

bool ThrUpd::WriteDeviceWord(std::uint16_t address, std::uint16_t value) {
    return LiftController ? ServiceWriteWord(*Block, address, value) : WriteWord(*Block, address, value);
}

std::int32_t ThrUpd::WordMethod(HEXFILE& hex) {
    const auto imageKind = static_cast<std::uint8_t>(hex.GetWord(BoardWord) >> 8);
    if (Check && LiftController && imageKind != LiftImage)
        return UpdResult::NotLiftFirmware;
    if (Check && !LiftController && imageKind != LinkImage)
        return UpdResult::NotLinkFirmware;

    std::uint16_t marker = 0;
    if (!ReadDeviceWord(MarkerWord, marker))
        return UpdResult::ReadFlashFailed;
    bool firstTime = false;
    if (marker == PageZeroMarker) {
        Page = 1;
    } else if (marker == PageOneMarker) {
        Page = 0;
    } else if (LiftController) {
        return UpdResult::NoRemoteUpdate;
    } else {
        firstTime = true;
        Page = 1;
    }
    ReportPage();

    if (Check) {
        std::uint16_t board = 0;
        if (!ReadDeviceWord(BoardWord, board))
            return UpdResult::ReadFlashFailed;
        if ((board & 0xFF) != (hex.GetWord(BoardWord) & 0xFF))
            return UpdResult::BoardMismatch;
    }

    const std::uint32_t words = hex.Length / 2;
    const std::uint16_t base = Page ? PageSize : 0;
    ProgressMinimum = ProgressCurrent = static_cast<std::int32_t>(FirstWord);
    for (std::uint32_t w = FirstWord; w < words; ++w) {
        ProgressCurrent = static_cast<std::int32_t>(w);
        ReportProgress();
        if (!WriteDeviceWord(static_cast<std::uint16_t>(w + base), hex.GetWord(w)))
            return UpdResult::WriteFlashFailed;
        if (Terminated())
            return UpdResult::Aborted;
    }
    ProgressCurrent = ProgressMaximum;
    ReportProgress();

    // The page is checked before word 1 makes it the running one.
    if (Verify) {
        const std::int32_t result = VerifyWords(hex, words);
        if (result != UpdResult::Success)
            return result;
    }

    // From here on the boot words change: a failure may leave a device that needs manual programming.
    if (firstTime && !WriteDeviceWord(0, hex.GetWord(0)))
        return UpdResult::CriticalWrite;
    if (!WriteDeviceWord(MarkerWord, Page ? PageOneMarker : PageZeroMarker) ||
        !WriteDeviceWord(2, hex.GetWord(2)) || !WriteDeviceWord(BoardWord, hex.GetWord(BoardWord)))
        return UpdResult::CriticalWrite;
    if (!LiftController && !WriteDeviceWord(LinkSetupWord, LinkSetupValue))
        return UpdResult::CriticalWrite;

    // The device restarts on the new page and may do so before it answers.
    if (LiftController)
        ResetLiftController(*Block);
    else
        Block->SendCommand(0, FinishCommand, FinishAttempts);
    return UpdResult::Success;
}

std::int32_t ThrUpd::VerifyWords(HEXFILE& hex, std::uint32_t words) {
    ReportAction("Проверка прошивки...");
    RestartClock();
    const std::uint16_t base = Page ? PageSize : 0;
    ProgressCurrent = static_cast<std::int32_t>(FirstWord);
    for (std::uint32_t w = FirstWord; w < words; ++w) {
        ProgressCurrent = static_cast<std::int32_t>(w);
        ReportProgress();
        if (Terminated())
            return UpdResult::Aborted;
        const auto address = static_cast<std::uint16_t>(w + base);
        std::uint16_t value = 0;
        if (!ReadDeviceWord(address, value))
            return UpdResult::ReadFlashFailed;
        const std::uint16_t expected = hex.GetWord(w);
        if ((value & 0xFF) != (expected & 0xFF)) {
            ReportMismatch(address, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(expected));
            return UpdResult::LowByteMismatch;
        }
        if ((value >> 8) != (expected >> 8)) {
            ReportMismatch(address, static_cast<std::uint8_t>(value >> 8),
                           static_cast<std::uint8_t>(expected >> 8));
            return UpdResult::HighByteMismatch;
        }
    }
    ProgressCurrent = ProgressMaximum;
    ReportProgress();
    return UpdResult::Success;
}
