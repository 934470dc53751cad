// Fuzz target of the monitoring link's record parser. The first input byte sets the size of the pieces in
// which the rest arrives, as from a socket. Besides not crashing: a record is taken only when all its bytes
// are there and takes exactly its size, a record read and built again gives its own size and id and reads
// back to the same bytes, garbage is reported without taking anything, and the queue keeps its invariants.
#include "remote/monitoring/nz_input.h"
#include "tests/fuzz/fuzz_check.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace {

template <class R> void CheckRecord(const R& record) {
    const std::string bytes = record.ToBytes();
    FUZZ_CHECK(bytes.size() == R::Size && NzStructSize(R::Id) == R::Size);
    FUZZ_CHECK(static_cast<std::uint8_t>(bytes[0]) == R::Id);
    FUZZ_CHECK(R::FromBytes(bytes).ToBytes() == bytes);
}

void CheckQueue(const TCircleBuffer& input) {
    FUZZ_CHECK(input.ReadPosition() >= 0);
    FUZZ_CHECK(input.ReadPosition() <= input.WritePosition());
    FUZZ_CHECK(input.WritePosition() <= input.Size());
    FUZZ_CHECK(input.Count() == input.WritePosition() - input.ReadPosition());
}

// Takes every whole record held, as the link does; garbage empties the input.
void TakeAll(TCircleBuffer& input) {
    NzServerRecord record;
    for (;;) {
        const int before = input.Count();
        std::uint8_t id = 0;
        input.Peek(&id, 1);
        const NzTake take = NzTakeRecord(input, record);
        CheckQueue(input);
        if (take == NzTake::Empty) {
            FUZZ_CHECK(before == 0);
            return;
        }
        if (take == NzTake::Incomplete) {
            FUZZ_CHECK(input.Count() == before && before < static_cast<int>(NzStructSize(id)));
            return;
        }
        if (take == NzTake::Garbage) {
            FUZZ_CHECK(input.Count() == before && NzStructSize(id) == 0);
            input.Clear();
            return;
        }
        FUZZ_CHECK(before - input.Count() == static_cast<int>(NzStructSize(id)));
        std::visit(
            [id](const auto& r) {
                using R = std::decay_t<decltype(r)>;
                if constexpr (std::is_same_v<R, NzUnhandledRecord>) {
                    FUZZ_CHECK(r.StructId == id && r.Size == NzStructSize(id));
                } else {
                    FUZZ_CHECK(R::Id == id);
                    CheckRecord(r);
                }
            },
            record);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes in(data, size);
    const std::size_t piece = 1 + At(in, 0) % 64;
    TCircleBuffer input(16, 16, 0);
    for (std::size_t at = 1; at < in.size(); at += piece) {
        const std::size_t n = std::min(piece, in.size() - at);
        std::uint8_t* free = input.GetFreePointer(static_cast<int>(n));
        FUZZ_CHECK(free != nullptr);
        std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(at), n, free);
        input.Commit(static_cast<int>(n));
        CheckQueue(input);
        TakeAll(input);
    }
    return 0;
}
