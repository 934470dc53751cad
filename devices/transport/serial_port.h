#pragma once
// The byte transport of line controllers on a serial port. Synchronous: every read waits at most for the
// port time-outs made from one time-out constant and the baud rate. Derived transports (the UDP tunnel,
// the SMS modem) replace the virtual operations. One thread uses an object at a time.
#include "devices/transport/serial_device.h"

#include <cstdint>
#include <memory>
#include <string>

inline constexpr int BaudRateCount = 12;
// Rate of a baud index 0..11; 0 for any other index.
std::uint32_t BaudRateOf(int baudIndex);
// Milliseconds per byte added to the read and write time-outs at a baud index.
std::uint32_t ByteTimeMultiplier(int baudIndex);

class COM {
public:
    COM();
    // The port on another driver (tests, fakes).
    explicit COM(std::unique_ptr<SerialDevice> device);
    virtual ~COM();
    COM(const COM&) = delete;
    COM& operator=(const COM&) = delete;

    virtual bool IsOpen();
    // False when already open or when the port cannot be opened and set up.
    virtual bool Open();
    // Purges, drops DTR and RTS, closes; true when it was not open.
    virtual bool Close();
    virtual bool SetTimeout(int ms);
    virtual bool PutByte(std::uint8_t byte);
    virtual bool Write(const void* buffer, int count);
    // Writes the request, then reads the answer byte by byte until answerLength bytes came or timeoutMs
    // passed since the write (one read is always tried); true when the whole answer came.
    virtual bool Transact(const void* request, int requestLength, void* answer, int answerLength,
                          int timeoutMs, bool purge);
    virtual bool GetByte(std::uint8_t& byte);
    virtual bool GetDataByte(std::uint8_t& byte);
    // Exactly count bytes or failure.
    virtual bool Read(void* buffer, int count);
    virtual std::uint8_t GetByteValue();
    virtual bool PutByteValue(std::uint8_t byte);
    virtual bool EscapeFunction(std::uint32_t code);
    virtual bool Purge(std::uint32_t flags);
    virtual std::uint32_t ModemStatus();
    virtual void UpdateErrors();
    // Only the UDP tunnel has these; a serial port answers 0.
    virtual bool GetRemoteVolume(std::int16_t& mic, std::int16_t& aux);
    virtual bool SetRemoteVolume(std::int16_t& mic, std::int16_t& aux);
    virtual std::uint16_t RemoteRecord(bool on);

    // Closes an open port when the number changes; does not reopen.
    void SetPortNumber(int port);
    bool SetDtr(bool on);
    bool SetRtsLine(bool on);
    // Applies the time-outs of Timeout and the baud index; closes the port when they are refused.
    bool ApplyTimeouts();
    std::uint32_t InQueue();
    // Aborts writes and clears both queues.
    bool ClearBuffers();
    bool HasLineErrors() const { return (ErrorWord & SerialError::LineErrors) != 0; }
    // Appends TraceLine to "Debug\Stream<TraceStream>.log" when tracing is on and the folder exists.
    void TraceWrite(bool withTime);

    // Settings, applied by Open.
    int Port = 1;      // 0-based: port n is COM n+1
    int BaudIndex = 7; // 19200
    int Parity = SerialParity::None;
    int StopBits = SerialStopBits::Two;
    int InBufferSize = 4096;
    int OutBufferSize = 4096;
    int TraceStream = 0; // 0 = no trace

    // Results of the last operations.
    std::uint32_t BytesWritten = 0;
    std::uint32_t BytesRead = 0;
    bool Dtr = false;
    bool Rts = false;
    bool Failed = false;
    std::uint32_t ErrorWord = 0; // all ones when the status query failed
    SerialPortStatus Status;
    int Timeout = 100;
    std::string TraceLine;

protected:
    SerialDevice& Device() { return *Device_; }
    void Trace(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    bool GetByteAs(std::uint8_t& byte);
    std::unique_ptr<SerialDevice> Device_;
};
