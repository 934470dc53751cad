#pragma once
// The operating-system side of a serial port: what the port class asks of the driver. The termios device
// serves real ports and pseudo-terminals; tests put a fake in its place where modem lines matter.
#include <cstdint>
#include <string>

// Extended port functions (SerialDevice::Escape).
namespace SerialEscape {
inline constexpr std::uint32_t SetXoff = 1;
inline constexpr std::uint32_t SetXon = 2;
inline constexpr std::uint32_t SetRts = 3;
inline constexpr std::uint32_t ClrRts = 4;
inline constexpr std::uint32_t SetDtr = 5;
inline constexpr std::uint32_t ClrDtr = 6;
inline constexpr std::uint32_t ResetDev = 7;
inline constexpr std::uint32_t SetBreak = 8;
inline constexpr std::uint32_t ClrBreak = 9;
} // namespace SerialEscape

// Purge flags (bits).
namespace SerialPurge {
inline constexpr std::uint32_t TxAbort = 0x1;
inline constexpr std::uint32_t RxAbort = 0x2;
inline constexpr std::uint32_t TxClear = 0x4;
inline constexpr std::uint32_t RxClear = 0x8;
inline constexpr std::uint32_t All = TxAbort | RxAbort | TxClear | RxClear;
} // namespace SerialPurge

// Modem-line status bits.
namespace SerialModem {
inline constexpr std::uint32_t CtsOn = 0x10;
inline constexpr std::uint32_t DsrOn = 0x20;
inline constexpr std::uint32_t RingOn = 0x40;
inline constexpr std::uint32_t RlsdOn = 0x80; // carrier detect
} // namespace SerialModem

// Line-error bits.
namespace SerialError {
inline constexpr std::uint32_t RxOver = 0x001;   // input queue overflow
inline constexpr std::uint32_t Overrun = 0x002;  // character lost in the hardware
inline constexpr std::uint32_t RxParity = 0x004; // parity error
inline constexpr std::uint32_t Frame = 0x008;    // framing error
inline constexpr std::uint32_t Break = 0x010;    // break seen
inline constexpr std::uint32_t TxFull = 0x100;   // output queue full
inline constexpr std::uint32_t Ioe = 0x400;      // I/O error
inline constexpr std::uint32_t LineErrors = 0x51F;
} // namespace SerialError

// Parity codes.
namespace SerialParity {
inline constexpr int None = 0;
inline constexpr int Odd = 1;
inline constexpr int Even = 2;
inline constexpr int Mark = 3;
inline constexpr int Space = 4;
} // namespace SerialParity

// Stop-bit codes.
namespace SerialStopBits {
inline constexpr int One = 0;
inline constexpr int OneAndHalf = 1;
inline constexpr int Two = 2;
} // namespace SerialStopBits

struct SerialLineSettings {
    std::uint32_t BaudRate = 19200;
    int Parity = SerialParity::None;
    int StopBits = SerialStopBits::One;
    // 8 data bits, binary, no flow control, DTR and RTS left to the program.
};

// Read: a read of n bytes waits at most ReadTotalConstant + n x ReadTotalMultiplier ms (no limit when
// both are 0) and gives up earlier when more than ReadInterval ms pass between two bytes (0 = unused).
// Write: at most WriteTotalConstant + n x WriteTotalMultiplier ms (no limit when both are 0).
struct SerialTimeouts {
    std::uint32_t ReadInterval = 0;
    std::uint32_t ReadTotalMultiplier = 0;
    std::uint32_t ReadTotalConstant = 0;
    std::uint32_t WriteTotalMultiplier = 0;
    std::uint32_t WriteTotalConstant = 0;
};

struct SerialPortStatus {
    std::uint32_t Flags = 0;
    std::uint32_t InQueue = 0;  // bytes waiting to be read
    std::uint32_t OutQueue = 0; // bytes waiting to be sent
};

class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    // Opens an existing device for reading and writing, for this opener alone.
    virtual bool Open(const std::string& path) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    virtual bool SetQueueSizes(std::uint32_t inBytes, std::uint32_t outBytes) = 0;
    virtual bool SetLineSettings(const SerialLineSettings& settings) = 0;
    virtual bool SetTimeouts(const SerialTimeouts& timeouts) = 0;

    // One transfer within the time-outs; got / written tell how many bytes moved. False only when the
    // call failed; a time-out is a success that moved fewer bytes.
    virtual bool Read(void* buffer, std::uint32_t count, std::uint32_t& got) = 0;
    virtual bool Write(const void* buffer, std::uint32_t count, std::uint32_t& written) = 0;

    virtual bool Escape(std::uint32_t code) = 0;
    virtual bool Purge(std::uint32_t flags) = 0;
    virtual bool GetModemStatus(std::uint32_t& status) = 0;
    // Line errors since the last call (then cleared) and the queue state.
    virtual bool ClearErrors(std::uint32_t& errors, SerialPortStatus& status) = 0;
};
