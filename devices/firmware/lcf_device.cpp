/*
 * Reads a lift block's settings record from the device while holding its line. The link
 * controller's configuration bytes and version come first. The lift controller's version,
 * registers and thresholds follow only for a device marked as polling its lift controller. Every
 * read checks the block's error, and the first failure returns false with the fields read so far
 * left filled. UseOPEN and UseUKL are optional: they start at 0, are read only for some versions,
 * and a failed read of them is ignored.
 */
#include "devices/firmware/lcf_device.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/point_bits.h"
#include "devices/protocol/lift_block.h"
#include "devices/protocol/line_commands.h"

namespace {

constexpr std::uint8_t VersionCommand = 248;
constexpr std::uint8_t ProgramVersionParameter = 101;
// Example: a VersionLK of 49 skips the registers from 37 on, while 50 reads one register per
// element of PorogLK, counting up from 37.
constexpr std::uint8_t PorogLkFromVersion = 50; // lift controllers from this version have registers 37..43

namespace ConfigByte {
constexpr std::uint8_t ULine = 0;
constexpr std::uint8_t OhrMask = 9;
constexpr std::uint8_t UseUKL = 12;
constexpr std::uint8_t UseOPEN = 13;
} // namespace ConfigByte

// The value is written only when the block reports no error, so a failed read leaves the caller's
// field as it was.
bool ReadConfig(LIFTBLOCK& block, std::uint8_t index, std::uint8_t& value) {
    const std::uint8_t read = ReadConfigByte(block, index);
    if (block.Error != LineError::None)
        return false;
    value = read;
    return true;
}

bool ReadRegister(LIFTBLOCK& block, std::uint8_t reg, std::uint8_t& value) {
    std::uint8_t read = 0;
    if (!ReadServiceByte(block, reg, read))
        return false;
    value = read;
    return true;
}

// Registers 3, 4 and 5 are stored as their bitwise complement: a read of 0x0F gives 0xF0.
bool ReadInverted(LIFTBLOCK& block, std::uint8_t reg, std::uint8_t& value) {
    if (!ReadRegister(block, reg, value))
        return false;
    value = static_cast<std::uint8_t>(~value);
    return true;
}

bool ReadLinkController(LIFTBLOCK& block, LCFDATA& r) {
    if (!ReadConfig(block, ConfigByte::OhrMask, r.OhrMask) || !ReadConfig(block, ConfigByte::ULine, r.ULine))
        return false;
    // The version is AnswerLow alone, and 0 when the query fails, so a failed query also skips
    // both optional reads. Example: 120 reads UseOPEN and UseUKL, 150 reads only UseUKL, and 105
    // reads only UseOPEN.
    r.VersionKS = block.SendCommand(0, VersionCommand, 0) ? block.AnswerLow : 0;
    r.UseOPEN = 0;
    if (r.VersionKS > 104 && r.VersionKS < 150)
        ReadConfig(block, ConfigByte::UseOPEN, r.UseOPEN);
    r.UseUKL = 0;
    if (r.VersionKS > 105)
        ReadConfig(block, ConfigByte::UseUKL, r.UseUKL);
    return true;
}

bool ReadLiftController(LIFTBLOCK& block, LCFDATA& r) {
    // ReadParameter returns the value itself, so success is judged by the block's error
    // afterwards.
    r.VersionLK = ReadParameter(block, ProgramVersionParameter);
    if (block.Error != LineError::None)
        return false;
    if (!ReadRegister(block, 11, r.UBStop) || !ReadRegister(block, 10, r.PorogUB) ||
        !ReadInverted(block, 3, r.PorogR0) || !ReadInverted(block, 4, r.PorogR4L) ||
        !ReadInverted(block, 5, r.PorogR4H) || !ReadRegister(block, 6, r.Register6) ||
        !ReadRegister(block, 0, r.EnableFaza) || !ReadRegister(block, 1, r.EnableUKSL) ||
        !ReadRegister(block, 2, r.EnableUB) || !ReadRegister(block, 7, r.ANormMask) ||
        !ReadRegister(block, 8, r.ATimeMask) || !ReadRegister(block, 9, r.ATime) ||
        !ReadRegister(block, 21, r.Floors) || !ReadRegister(block, 20, r.RazgonBS))
        return false;
    if (r.VersionLK >= PorogLkFromVersion) {
        for (std::size_t i = 0; i < r.PorogLK.size(); ++i)
            if (!ReadRegister(block, static_cast<std::uint8_t>(37 + i), r.PorogLK[i]))
                return false;
    }
    return ReadRegister(block, 32, r.MinMS) && ReadRegister(block, 33, r.MaxMS) &&
           ReadRegister(block, 34, r.MinBS) && ReadRegister(block, 35, r.MaxBS) &&
           ReadRegister(block, 36, r.UkslKS);
}

} // namespace

bool LcfReadFromDevice(LCFDATA& record, const std::shared_ptr<TGraphPoint>& device, PointLineAccess& line) {
    if (!IsValidPoint(device) || device->Type != KindLiftBlock || (device->Attrib & AttribBit::SwitchedOff) ||
        (device->HandledState & StateBit::NoAnswer))
        return false;
    const PointLineLock lock(line, *device);
    if (!lock.Locked())
        return false;
    LIFTBLOCK* block = lock.Block();
    if (!block)
        return false;
    record.Name = device->GetName();
    if (!ReadLinkController(*block, record))
        return false;
    if (!(device->Attrib & AttribBit::LiftControllerPolled))
        return true;
    return ReadLiftController(*block, record);
}
