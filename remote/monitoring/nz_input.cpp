/*
 * Frames server records from the input buffer. The first byte is a struct id, and NzStructSize
 * gives the whole record's length. Once that many bytes are held, they are removed and decoded by
 * id into the variant, and ids that have a size but no case become NzUnhandledRecord.
 */
#include "remote/monitoring/nz_input.h"

#include <string>

namespace {

NzServerRecord Decode(std::uint8_t id, const std::string& bytes) {
    switch (id) {
    case SConfigA1::Id:
        return SConfigA1::FromBytes(bytes);
    case SConfigA2::Id:
        return SConfigA2::FromBytes(bytes);
    case SConfigA3::Id:
        return SConfigA3::FromBytes(bytes);
    case SConfigA4::Id:
        return SConfigA4::FromBytes(bytes);
    case SChannelState::Id:
        return SChannelState::FromBytes(bytes);
    case SControlCommand::Id:
        return SControlCommand::FromBytes(bytes);
    case SServerTime::Id:
        return SServerTime::FromBytes(bytes);
    case SAcknowledge::Id:
        return SAcknowledge::FromBytes(bytes);
    default:
        return NzUnhandledRecord{id, bytes.size()};
    }
}

} // namespace

NzTake NzTakeRecord(TCircleBuffer& input, NzServerRecord& record) {
    std::uint8_t id = 0;
    if (!input.Peek(&id, 1) || input.Count() == 0)
        return NzTake::Empty;
    const std::size_t size = NzStructSize(id);
    // Size 0 marks an unknown id. The byte is left in place for the caller to deal with.
    if (size == 0)
        return NzTake::Garbage;
    std::string bytes(size, '\0');
    // Nothing is removed until the whole record is held, so a later call frames it again from the
    // same id byte.
    if (!input.Peek(bytes.data(), static_cast<int>(size)))
        return NzTake::Incomplete;
    input.Remove(static_cast<int>(size));
    record = Decode(id, bytes);
    return NzTake::Record;
}
