/*
 * Pastes copies of map objects. Each copy is built from its source, renamed, and then passed to
 * Append, which adds it to PointList and only then builds its hint. PasteSelection first builds
 * every copy under its old name, so that copies sharing a name can be grouped. Each group then
 * gets one fresh name from MakeNewObjectName, which sees the copies of earlier groups already on
 * the map. PasteObject takes its fresh name before the copy is added.
 */
#include "core/map/map_paste.h"

#include "core/map/map_page_names.h"
#include "core/map/point_geometry.h"
#include "core/record/device_kinds.h"
#include "core/record/point_list.h"

#include <algorithm>
#include <string>

namespace {

// The address given to copies that must not answer on the line.
constexpr std::uint8_t NoAddress = 255;

// Wraps modulo 2^32 instead of overflowing.
std::int32_t Sum(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

void Append(std::vector<std::shared_ptr<TGraphPoint>>& pasted, const std::shared_ptr<TGraphPoint>& copy,
            const TPastedHint& hint) {
    PointList.Add(copy);
    if (hint)
        hint(*copy);
    pasted.push_back(copy);
}

} // namespace

std::vector<std::shared_ptr<TGraphPoint>>
PasteSelection(const std::vector<std::shared_ptr<TGraphPoint>>& selection, std::int32_t offsetX,
               std::int32_t offsetY, TPasteArea area, std::int32_t page, const TPastedHint& hint) {
    std::vector<std::shared_ptr<TGraphPoint>> copies;
    for (const auto& source : selection) {
        if (!IsValidPoint(source))
            continue;
        // Positions are limited from above only. With a Width of 800 and a 32-pixel picture, a
        // Left of 790 moved by 20 gives min(810, 768) = 768.
        const std::int32_t left = std::min(Sum(source->Left, offsetX), area.Width - ImageWidth(*source));
        const std::int32_t top = std::min(Sum(source->Top, offsetY), area.Bottom - ImageHeight(*source));
        // The copy keeps its source's name until the renaming loop below, which groups copies by
        // these old names.
        auto copy = std::make_shared<TGraphPoint>(*source, left, page, source->GetName(), top);
        if (copy->IsLineDevice())
            copy->Adr = NoAddress;
        copies.push_back(std::move(copy));
    }

    // Every copy is renamed once; those that shared its old name take the same fresh name, and a key
    // reader's link follows the copy it named. Fresh names are taken against the map as it grows.
    std::vector<std::string> oldNames;
    for (const auto& copy : copies)
        oldNames.push_back(copy->GetName());
    std::vector<bool> done(copies.size(), false);
    std::vector<std::shared_ptr<TGraphPoint>> pasted;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        if (done[i])
            continue;
        done[i] = true;
        // Each call sees the copies of earlier groups, which are already in PointList, so no two
        // groups get the same fresh name.
        const std::string fresh = MakeNewObjectName();
        const std::string& old = oldNames[i];
        for (std::size_t j = 0; j < copies.size(); ++j) {
            TGraphPoint& other = *copies[j];
            // Every key reader among the copies is checked, whether or not it is renamed in this
            // group.
            if (other.Type == KindKeyReader && other.GetTemplate() == old)
                other.SetValueTemplate(fresh);
            if (!done[j] && oldNames[j] == old) {
                other.SetName(fresh);
                done[j] = true;
                // Group members after i are appended before copy i itself. With a selection A(x),
                // B(x), C(y), the result order is B, A, C.
                Append(pasted, copies[j], hint);
            }
        }
        copies[i]->SetName(fresh);
        Append(pasted, copies[i], hint);
    }
    return pasted;
}

std::vector<std::shared_ptr<TGraphPoint>> PasteObject(const std::shared_ptr<TGraphPoint>& source,
                                                      std::int32_t x, std::int32_t y, std::int32_t page,
                                                      bool copyLinked, const TPastedHint& hint) {
    std::vector<std::shared_ptr<TGraphPoint>> pasted;
    if (!IsValidPoint(source))
        return pasted;
    const std::string fresh = MakeNewObjectName();
    const std::string name = source->GetName();
    // Whether the source is polled decides both things: whether its copy loses its address and
    // whether companions are copied.
    const bool polled = source->IsPolledDevice();
    // The companions are found before the copy joins the map.
    std::vector<std::shared_ptr<TGraphPoint>> linked;
    if (polled && copyLinked)
        for (const auto& p : PointList.Snapshot())
            if (p != source && !p->IsPolledDevice() && p->GetName() == name)
                linked.push_back(p);

    auto copy = std::make_shared<TGraphPoint>(*source, x, page, fresh, y);
    // Only the copy of a polled source gets no address; companion copies keep their Adr.
    if (polled)
        copy->Adr = NoAddress;
    Append(pasted, copy, hint);
    const std::int32_t sourceLeft = source->Left, sourceTop = source->Top;
    for (const auto& p : linked) {
        // Each companion keeps its offset from the source. With the source at (100, 50), a
        // companion at (130, 50) and a paste at (10, 10), the companion's copy lands at (40, 10).
        const std::int32_t left = Sum(x, p->Left - sourceLeft);
        const std::int32_t top = Sum(y, p->Top - sourceTop);
        Append(pasted, std::make_shared<TGraphPoint>(*p, left, page, fresh, top), hint);
    }
    return pasted;
}
