// The loader thread: the image, the line, the choice of the way in, and the reports to the window.
#include "devices/firmware/firmware_loader.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "devices/protocol/lift_block.h"

namespace {

// The version query: Update builds the 16-bit version with AnswerHigh as the high byte and
// AnswerLow as the low byte.
constexpr std::uint8_t VersionCommand = 248;
constexpr std::uint16_t ByteLoaderVersion = 100; // link controllers from here on take the byte loader
// Example of the choice Update makes for kind 0: version 120 goes to the byte loader, or to the
// word method when LiftController is set. Version 160 with LiftController set goes to
// LiftTransfer, and version 90 takes the word method either way.
constexpr std::uint16_t SecondGeneration = 150;  // and from here on pass images on to the lift controller

constexpr const char* PageOneText = "Записывается первая страница";
constexpr const char* PageZeroText = "Записывается нулевая страница";

// The generation text is chosen against SecondGeneration and followed by the decimal version, so
// 150 gets the second-generation text and "150".
std::string LinkControllerName(std::uint16_t version) {
    const char* generation =
        version < SecondGeneration ? "КС первого поколения, версия " : "КС второго поколения, версия ";
    return generation + std::to_string(version);
}

} // namespace

// Reverses the packing done by ReportProgress: the low 32 bits of lParam give the minimum, the
// high 32 bits the maximum, and wParam the current step. For minimum 512 and maximum 4096, lParam
// is 4096 << 32 | 512.
UpdProgress UpdProgressOf(const Message& message) {
    const auto range = static_cast<std::uint64_t>(message.LParam);
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(range)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(message.WParam)),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(range >> 32))};
}

ThrUpd::ThrUpd(std::int32_t kind, bool verify, bool liftController, std::shared_ptr<TGraphPoint> device,
               PointLineAccess& line, HWND window)
    : TThread(true), LiftController(liftController), Device(std::move(device)), Verify(verify), Kind(kind),
      Line(line), Window(window) {}

ThrUpd::~ThrUpd() {
    StopThread();
}

// Block is cleared and the result posted only after Update has returned, when its line lock is
// already gone, so the window never sees the result while the line is still held.
void ThrUpd::Execute() {
    const std::int32_t result = Update();
    Block = nullptr; // the line went back with the lock
    Result_ = result;
    PostMessage(Window, WM_UPD_RESULT, 0, result);
}

std::int32_t ThrUpd::Update() {
    // A file shorter than MinimumWords words fails like a bad file: a Length of 1000 bytes is 500
    // words and gives NoHexData.
    HEXFILE hex(HEXFILE::LoaderImageSize);
    if (!hex.Load(FileName) || hex.Length / 2 < static_cast<std::uint32_t>(MinimumWords))
        return UpdResult::NoHexData;
    ProgressMaximum = static_cast<std::int32_t>(hex.Length / 2);
    ReportProgress();

    if (!IsValidPoint(Device))
        return UpdResult::NoPort;
    // The line stays ours until the lock goes out of scope, on every path.
    const PointLineLock lock(Line, *Device);
    Block = lock.Block();
    if (!Block)
        return UpdResult::NoPort;
    // A device of another kind skips the version query and goes straight to the byte loader.
    if (Kind != 0) {
        StatusText = KindShortName(static_cast<std::uint8_t>(Kind));
        ReportKind(StatusText);
        return ByteLoader(hex, true);
    }
    if (!Block->SendCommand(0, VersionCommand, 0))
        return UpdResult::NoVersion;
    Version = static_cast<std::uint16_t>(Block->AnswerHigh << 8 | Block->AnswerLow);
    if (!LiftController && Version >= ByteLoaderVersion) {
        Page = 1;
        ReportPage();
        StatusText = LinkControllerName(Version);
        ReportKind(StatusText);
        return ByteLoader(hex, false);
    }
    if (Version < SecondGeneration)
        return WordMethod(hex);
    Page = 1;
    ReportPage();
    StatusText = "Лифтовой контроллер";
    ReportKind(StatusText);
    return LiftTransfer(hex);
}

void ThrUpd::ReportProgress() {
    const auto range = static_cast<std::uint64_t>(static_cast<std::uint32_t>(ProgressMaximum)) << 32 |
                       static_cast<std::uint32_t>(ProgressMinimum);
    PostMessage(Window, WM_UPD_PROGRESS, static_cast<std::uint32_t>(ProgressCurrent),
                static_cast<LPARAM>(range));
}

void ThrUpd::ReportPage() {
    ReportAction(Page ? PageOneText : PageZeroText);
}

void ThrUpd::ReportAction(const std::string& text) {
    PostMessage(Window, WM_UPD_PAGE, 0, 0, text);
}

void ThrUpd::ReportKind(const std::string& text) {
    PostMessage(Window, WM_UPD_KIND, 0, 0, text);
}

void ThrUpd::RestartClock() {
    PostMessage(Window, WM_UPD_CLOCK, 0, 0);
}
