// The byte loader of the link controllers and of other kinds, and the transfer of a lift-controller image
// through a link controller of the second generation.
#include "devices/firmware/firmware_loader.h"
#include "devices/firmware/update_report.h"
#include "devices/protocol/lift_block.h"
#include "devices/protocol/line_commands.h"

#include <cstdio>

namespace {

constexpr std::uint8_t EnterLoaderCommand = 129;
constexpr std::uint8_t EnterLoaderParameter = 33;
constexpr std::uint8_t WriteCommand = 0x82; // and 0x83, alternating
constexpr std::uint8_t ReadCommand = 0x84;  // and 0x85, alternating
constexpr std::uint8_t FinishCommand = 247;
constexpr std::uint8_t LoaderAttempts = 10;
constexpr int Tries = 50;

constexpr std::uint32_t HeaderOffset = 512; // sum, end, signature
constexpr std::uint32_t SignatureOffset = 516;
constexpr std::uint32_t LinkImageLimit = 16384;
constexpr std::uint32_t OtherImageLimit = 8191;
constexpr std::uint16_t SignatureCheckFrom = 108; // versions above have a signature letter
constexpr std::uint16_t LiftWordAddress = 0x4100; // read before the lift-controller transfer

constexpr std::uint8_t TransferByte = 0xFD; // the next step carries an image byte
constexpr std::uint8_t TransferEnd = 0xFE;

// end := the last image offset sent; the header at 512..515: the 16-bit sum of bytes 516..end, then end.
std::uint32_t WriteHeader(HEXFILE& hex) {
    const std::uint32_t end = ((hex.Length + 62) & 0xFFC0u) - 1;
    std::uint16_t sum = 0;
    for (std::uint32_t i = SignatureOffset; i <= end; ++i)
        sum = static_cast<std::uint16_t>(sum + hex.Image[i]);
    hex.Image[HeaderOffset] = static_cast<std::uint8_t>(sum);
    hex.Image[HeaderOffset + 1] = static_cast<std::uint8_t>(sum >> 8);
    hex.Image[HeaderOffset + 2] = static_cast<std::uint8_t>(end);
    hex.Image[HeaderOffset + 3] = static_cast<std::uint8_t>(end >> 8);
    return end;
}

char LinkSignature(std::uint16_t version) {
    if (version < 150)
        return 'M';
    if (version < 200)
        return 'S';
    if (version < 256)
        return 'Z';
    return 'K';
}

void ReportMismatch(std::uint32_t address, std::uint8_t read, std::uint8_t written) {
    char line[64];
    std::snprintf(line, sizeof line, "Aдрес: %04X  Записан %02X вместо %02X", address, read, written);
    AppendUpdateReport(line, true, true);
}

} // namespace

bool ThrUpd::Send(std::uint8_t parameter, std::uint8_t command, bool otherKind) {
    return otherKind ? Block->SendCommandAuto(parameter, command, LoaderAttempts)
                     : Block->SendCommand(parameter, command, LoaderAttempts);
}

bool ThrUpd::SendTries(std::uint8_t parameter, std::uint8_t command, bool otherKind, bool& aborted) {
    aborted = false;
    for (int t = 0; t < Tries; ++t) {
        if (Send(parameter, command, otherKind))
            return true;
        if (Terminated()) {
            aborted = true;
            return false;
        }
    }
    return false;
}

std::int32_t ThrUpd::ByteLoader(HEXFILE& hex, bool otherKind) {
    if (otherKind) {
        AddressCheck = false;
        if (hex.Length > OtherImageLimit)
            return UpdResult::TooLong8191;
    } else if (hex.Length > LinkImageLimit) {
        return UpdResult::TooLong16384;
    }
    const std::uint32_t end = WriteHeader(hex);
    if (!otherKind && Check && Version > SignatureCheckFrom &&
        hex.Image[SignatureOffset] != static_cast<std::uint8_t>(LinkSignature(Version)))
        return UpdResult::NotLinkFirmware;
    if (otherKind)
        ReportAction("Запись прошивки...");
    if (!Send(EnterLoaderParameter, EnterLoaderCommand, otherKind))
        return UpdResult::Command129Failed;
    std::uint32_t counter = static_cast<std::uint32_t>(Block->AnswerHigh) << 8;
    const std::uint32_t last = (end + 1 + 7) & ~7u;
    ProgressMinimum = ProgressCurrent = static_cast<std::int32_t>(HeaderOffset);
    ProgressMaximum = static_cast<std::int32_t>(last);

    std::uint8_t command = WriteCommand;
    for (std::uint32_t i = HeaderOffset; i < last; ++i) {
        ReportProgress();
        if (Terminated())
            return UpdResult::Aborted;
        bool aborted = false;
        if (!SendTries(hex.Image[i], command, otherKind, aborted))
            return aborted ? UpdResult::Aborted : UpdResult::WriteCommandFailed;
        command ^= 1;
        if (AddressCheck) {
            const std::uint32_t answer =
                static_cast<std::uint32_t>(Block->AnswerHigh << 8 | Block->AnswerLow);
            if (answer != (counter & 0xFFFF) && answer != ((counter + 1) & 0xFFFF)) {
                char line[64];
                std::snprintf(line, sizeof line, "Ожидается адрес: %04X получен: %04X", counter & 0xFFFF,
                              answer);
                AppendUpdateReport(line, true, true);
                return UpdResult::WrongAddress;
            }
        }
        ++counter;
        ++ProgressCurrent;
    }
    ReportProgress();

    if (Verify) {
        const std::int32_t result = ReadBack(hex, static_cast<std::int32_t>(HeaderOffset),
                                             static_cast<std::int32_t>(last), otherKind);
        if (result != UpdResult::Success)
            return result;
    }
    // Stores the image and restarts the device, which may restart before it answers: the read-back above
    // is what tells a good update.
    Send(0, FinishCommand, otherKind);
    return UpdResult::Success;
}

// Every kind reads back what it wrote when verification is asked for.
std::int32_t ThrUpd::ReadBack(HEXFILE& hex, std::int32_t first, std::int32_t last, bool otherKind) {
    ReportAction("Проверка прошивки...");
    ProgressCurrent = first;
    ReportProgress();
    if (!Send(EnterLoaderParameter, EnterLoaderCommand, otherKind))
        return UpdResult::Command129Failed;
    RestartClock();
    std::uint8_t command = ReadCommand;
    for (std::int32_t j = first; j < last; j += 2) {
        if (Terminated())
            return UpdResult::Aborted;
        bool aborted = false;
        if (!SendTries(0, command, otherKind, aborted))
            return aborted ? UpdResult::Aborted : UpdResult::ReadBackFailed;
        command ^= 1;
        const auto at = static_cast<std::uint32_t>(j);
        if (hex.Image[at] != Block->AnswerLow) {
            ReportMismatch(at, Block->AnswerLow, hex.Image[at]);
            return UpdResult::LowByteMismatch;
        }
        if (hex.Image[at + 1] != Block->AnswerHigh) {
            ReportMismatch(at + 1, Block->AnswerHigh, hex.Image[at + 1]);
            return UpdResult::HighByteMismatch;
        }
        ProgressCurrent += 2;
        ReportProgress();
    }
    return UpdResult::Success;
}

std::int32_t ThrUpd::LiftTransfer(HEXFILE& hex) {
    if (hex.Length > LinkImageLimit)
        return UpdResult::TooLong16384;
    const std::uint8_t signature = hex.Image[SignatureOffset];
    if (signature != 'L' && signature != 'X')
        return UpdResult::NotLiftFirmware;
    ReportAction("Запись ЛК через контроллер связи...");
    const std::uint32_t end = WriteHeader(hex);
    ProgressMinimum = ProgressCurrent = static_cast<std::int32_t>(HeaderOffset);
    ProgressMaximum = static_cast<std::int32_t>(end);
    ReportProgress();

    ServiceReadWord(*Block, LiftWordAddress);
    if (Block->Error != LineError::None)
        return UpdResult::ReadFlashFailed;
    // The lift controller answers each step with its reply to the step before: the marker brings back the
    // byte sent before it, the byte brings back the marker.
    for (std::uint32_t i = HeaderOffset; i <= end; ++i) {
        if (Terminated())
            return UpdResult::Aborted;
        if (!ServiceStep(*Block, TransferByte, false))
            return UpdResult::WriteFlashFailed;
        if (i > HeaderOffset && Block->AnswerLow != hex.Image[i - 1])
            return UpdResult::LiftExchangeFailed;
        if (!ServiceStep(*Block, hex.Image[i], false))
            return UpdResult::WriteFlashFailed;
        if (Block->AnswerLow != TransferByte)
            return UpdResult::LiftExchangeFailed;
        ++ProgressCurrent;
        ReportProgress();
    }
    // Two end markers close the transfer. The lift controller stores the image and restarts, and may do so
    // before it answers: what the markers bring back is not examined, nor whether the second is answered.
    if (!ServiceStep(*Block, TransferEnd, false))
        return UpdResult::WriteFlashFailed;
    ServiceStep(*Block, TransferEnd, false);
    return UpdResult::Success;
}
