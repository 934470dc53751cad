#pragma once
// The byte channel of a duplex data block: single bytes sent to and received from the device wired to the
// block's serial port, carried by line commands to thread.Current (LIFTBLOCK::SendCommand with Current's
// Attem). Send and receive each alternate between two commands (14/15 and 12/13), so that the block tells
// a repeated request from a new one; the toggles live in the thread and BeginExchange sets them again.
//
// Polling thread only, with the block selected. Time-outs are measured with TicksSince; a wait for a byte
// also ends when the thread is told to stop.
#include <array>
#include <cstdint>
#include <span>

class ComThread;

// Command 61: the block starts a new exchange; the toggles are set.
bool BeginExchange(ComThread& thread);
// Command 14 or 15 with the byte; the send toggle flips once the block took it.
bool ExchangeSendByte(ComThread& thread, std::uint8_t byte);
// Each byte in order; false at the first failure.
bool ExchangeSend(ComThread& thread, std::span<const std::uint8_t> bytes);
// Asks (command 12 or 13) until a byte came or the time-out passed since the call; the receive toggle flips
// with each byte taken.
bool ExchangeReceiveByte(ComThread& thread, std::uint8_t& byte, int timeoutMs);
// buffer.size() bytes, timeoutMs for each; false at the first miss (the bytes before it stay stored).
bool ExchangeReceive(ComThread& thread, std::span<std::uint8_t> buffer, int timeoutMs);
// Command 62: parameter 0 when on (the block passes bytes both ways), 1 when off (it holds what is sent).
bool ExchangeMode(ComThread& thread, bool on);
// Command 8 with 2: the count of bytes the block holds for the workstation; 0 on failure.
bool ExchangeRxCount(ComThread& thread, std::uint16_t& count);
// Sends the query byte and takes four bytes (DuplexByteMs of the thread's poll waits, 1200 ms, each) in
// the order received.
bool QueryDeviceFloat(ComThread& thread, std::uint8_t query, std::array<std::uint8_t, 4>& out);
