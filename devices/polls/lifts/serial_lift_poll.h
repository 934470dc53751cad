#pragma once
// The polls of lift blocks whose lift controller is of another maker and talks to the block over a serial
// channel (Attrib bit 27), by SerialType:
//   0 "УКЛ"      the block reads the controller with command 14;
//   1 "ПКЛ-32"   3-byte requests and 8-byte answers over the block's byte channel;
//   2 "MPB1"     a four-phase exchange over the byte channel, one phase per poll (phase in ExtStatus);
//   3 "EC700"    the words a duplex data block of the same line read from the controller;
//   4 "ZOZ-ZEDE" 12-byte requests and 24-byte answers with CRC-8 in data frames of a network line.
// Each runs on the polling thread with thread.Current the block, selected, and returns the result of
// PollLiftBlock: -1 no lift-controller accounting, 0 the block answered but the controller did not, 1 both
// answered. Requests to the controller go to the block address Adr485; the block's own address is put
// back before a poll returns. A serial lift keeps its type in the member that holds other lifts' mode:
// nothing here writes the lift mode.
#include <array>
#include <cstdint>
#include <span>

class ComThread;

namespace SerialLiftType {
inline constexpr std::uint8_t Ukl = 0;
inline constexpr std::uint8_t Pkl32 = 1;
inline constexpr std::uint8_t Mpb1 = 2;
inline constexpr std::uint8_t Ec700 = 3;
inline constexpr std::uint8_t Mppl = 4; // "ZOZ-ZEDE"
inline constexpr std::uint8_t Last = 4;
} // namespace SerialLiftType

using MpplRequest = std::array<std::uint8_t, 12>;
using MpplFrame = std::array<std::uint8_t, 24>;

// The poll of the block's SerialType (0..4).
int PollSerialLift(ComThread& thread);
int PollSerialType0(ComThread& thread);
int PollSerialType1(ComThread& thread);
int PollSerialType2(ComThread& thread);
int PollSerialType3(ComThread& thread);
int PollSerialType4(ComThread& thread);

// The block part of a serial poll: commands 1 and 2 and the block's success accounting. -1 when the block
// did not answer (counted silent) or the record went away, else 1.
int SerialCommonStep(ComThread& thread);
// The lift state from the loop that carries the controller's dispatch relay (KmzOhrana), when the
// controller gave no usable answer: 1 with the lift faulty while the relay loop is active, 0 without a
// relay loop.
int SerialRelayFallback(ComThread& thread);

// Type 1: one request of register r and its seven answer bytes.
bool SerialFrame(ComThread& thread, std::uint8_t reg, std::array<std::uint8_t, 7>& out);

// Type 4, network lines only.
// A packet to the controller in one data frame.
bool SerialSendPacket(ComThread& thread, std::span<const std::uint8_t> packet);
// out.size() received bytes in one data frame.
bool SerialReadPacket(ComThread& thread, std::span<std::uint8_t> out);
// The request, and its answer read within 100 ms of each send, up to tries times.
bool SerialTransact(ComThread& thread, const MpplRequest& request, MpplFrame& out, int tries);
// The request for lift number n.
MpplRequest MakeMpplRequest(std::uint8_t liftNumber);
// The answer's CRC-8 over bytes 1..22 is byte 23.
bool IsGoodMpplFrame(const MpplFrame& frame);
// The lift state of an answer.
void StoreMpplFrame(ComThread& thread, const MpplFrame& frame);
