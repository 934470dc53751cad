#pragma once
// Framing of the server's stream: the next whole record at the head of the input, read into its record
// type. Pure: bytes in, records out.
#include "remote/monitoring/circle_buffer.h"
#include "remote/monitoring/nz_records.h"

#include <cstddef>
#include <cstdint>
#include <variant>

// A record of known size that the workstation does not handle.
struct NzUnhandledRecord {
    std::uint8_t StructId = 0;
    std::size_t Size = 0;
};

using NzServerRecord = std::variant<SConfigA1, SConfigA2, SConfigA3, SConfigA4, SChannelState,
                                    SControlCommand, SServerTime, SAcknowledge, NzUnhandledRecord>;

enum class NzTake {
    Empty,      // nothing held
    Incomplete, // the head record has not fully arrived; it stays
    Record,     // a whole record was taken from the input
    Garbage     // the first byte held is no struct id (size 0); nothing was taken
};

// Takes the record at the head of the input. Records of known size that are not handled are taken whole
// (their bytes dropped) and come back as NzUnhandledRecord, so the next record is framed again.
NzTake NzTakeRecord(TCircleBuffer& input, NzServerRecord& record);
