/*
 * Packs and unpacks the main window's message parameters: objects by index and Id, resolved
 * against PointList; block requests as four bytes; block answers as a 64-bit result.
 */
#include "core/services/main_window_messages.h"

#include "core/record/point_list.h"

WPARAM ObjectParam(std::size_t index, TPointId id) {
    // Index 3 and Id 7 give 0x0000000300000007; the index is masked to its low 32 bits.
    return static_cast<WPARAM>((static_cast<std::uint64_t>(index & 0xFFFFFFFFu) << 32) | id);
}

WPARAM ObjectParam(const TGraphPoint& record) {
    const std::optional<std::size_t> index = PointList.IndexOf(&record);
    // 0 stands for "no object", and ObjectOfParam turns it back into null.
    return index ? ObjectParam(*index, record.Id) : 0;
}

std::shared_ptr<TGraphPoint> ObjectOfParam(WPARAM param) {
    const auto value = static_cast<std::uint64_t>(param);
    const auto id = static_cast<TPointId>(value & 0xFFFFFFFFu);
    // Id 0 never names an object, so a zero parameter resolves to null without touching the list.
    if (id == 0)
        return nullptr;
    return PointList.Get(static_cast<std::size_t>(value >> 32), id);
}

BlockRequest BlockRequest::FromParam(std::uint32_t param) {
    // Command sits in the top byte down to B0 in the lowest, so ToParam(FromParam(p)) == p.
    return BlockRequest{static_cast<std::uint8_t>(param >> 24), static_cast<std::uint8_t>(param >> 16),
                        static_cast<std::uint8_t>(param >> 8), static_cast<std::uint8_t>(param)};
}

std::uint32_t BlockRequest::ToParam() const {
    return static_cast<std::uint32_t>(Command) << 24 | static_cast<std::uint32_t>(Line) << 16 |
           static_cast<std::uint32_t>(B1) << 8 | B0;
}

LRESULT BlockAnswer::ToResult() const {
    return static_cast<LRESULT>(static_cast<std::uint64_t>(LParam) << 32 | WParam);
}

BlockAnswer BlockAnswer::FromResult(LRESULT result) {
    const auto value = static_cast<std::uint64_t>(result);
    return BlockAnswer{static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
}
