/*
 * Carries out the end of a link-tool drag and picks the objects a links view shows. CompleteLink
 * decides by the two objects' kinds whether to bind a call loop, write a control-panel entry, pass
 * a name between a polled device and another object, tie a key reader to a security loop, or put a
 * name on a text caption, and reports which through LinkToolResult. LinkViewSource and
 * LinkViewTargets find the polled device and the objects that share its name. FreeLinkEnd looks
 * for a free spot for a new link end, and DropLinkEnd moves an existing link to a new target.
 * Edits to the map are reported to ILinkToolHost through MarkMapModified.
 */
#include "core/map/map_link_tool.h"

#include "core/map/point_geometry.h"
#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/lcz_state.h"

namespace {

bool Is(const std::shared_ptr<TGraphPoint>& p, std::uint8_t kind) {
    return p && p->IsType(kind);
}

// The two objects as one of kind a and one of kind b, in either order; false for any other pair.
bool Arrange(const std::shared_ptr<TGraphPoint>& x, const std::shared_ptr<TGraphPoint>& y, std::uint8_t a,
             std::uint8_t b, std::shared_ptr<TGraphPoint>& first, std::shared_ptr<TGraphPoint>& second) {
    if (Is(x, a) && Is(y, b)) {
        first = x;
        second = y;
        return true;
    }
    if (Is(x, b) && Is(y, a)) {
        first = y;
        second = x;
        return true;
    }
    return false;
}

// The object takes the name and finds its block again by it.
void TakeName(ILinkToolHost& host, TGraphPoint& object, const std::string& name) {
    object.SetName(name);
    // Clearing the data source drops the old binding, and the host refreshes the object's hint for
    // the new name.
    object.SetDataSource(nullptr);
    host.UpdateHint(object);
}

void Linked(ILinkToolHost& host) {
    host.PlayLinkSound();
    host.MarkMapModified();
}

LinkToolResult CallLoopLink(ILinkToolHost& host, const std::shared_ptr<TGraphPoint>& source,
                            const std::shared_ptr<TGraphPoint>& target) {
    std::shared_ptr<TGraphPoint> block, sensor;
    if (!Arrange(source, target, KindLiftBlock, KindSecurityLoop, block, sensor))
        return LinkToolResult::Nothing;
    // Stored 1-based so that 0 stays free for no loop; loop number 2 gives 3, which
    // GetDefaultTextColor compares with the link's number.
    block->CallShleif = static_cast<std::uint8_t>(sensor->KindArea.OhranaNum + 1);
    // The loop also takes the lift block's name.
    TakeName(host, *sensor, block->GetName());
    Linked(host);
    return LinkToolResult::CallLoop;
}

bool PanelMember(const std::shared_ptr<TGraphPoint>& p) {
    return Is(p, KindLiftBlock) || Is(p, KindSecurityLoop) || Is(p, KindIndicator);
}

LinkToolResult PanelEntryLink(ILinkToolHost& host, const std::shared_ptr<TGraphPoint>& member,
                              const std::shared_ptr<TGraphPoint>& panel) {
    const int index = host.ChoosePanelEntry(*panel);
    // A negative or too large choice leaves the panel untouched.
    if (index < 0 || index >= static_cast<int>(LCZSTATE::EntryCount))
        return LinkToolResult::Nothing;
    LCZENTRY entry;
    entry.SetName(member->GetName());
    // Mode, number and sound settings follow the member's kind; a loop stores its loop number, an
    // indicator its parameter number, and a lift block 0.
    if (member->IsType(KindLiftBlock)) {
        entry.Mode = 2;
        entry.Num = 0;
        entry.Sound = 1;
        entry.SoundLen = 20;
    } else if (member->IsType(KindSecurityLoop)) {
        entry.Mode = 1;
        entry.Num = member->KindArea.OhranaNum;
        entry.Sound = 2;
        entry.SoundLen = 20;
    } else {
        entry.Mode = 3;
        entry.Num = member->KindArea.ParNum;
        entry.Sound = 2;
        entry.SoundLen = 10;
    }
    entry.Point = member;
    panel->KindArea.Lcz.CreateEntries();
    panel->KindArea.Lcz.SetEntry(static_cast<std::size_t>(index), entry);
    // The entry is part of the saved map.
    host.MarkMapModified();
    return LinkToolResult::PanelEntry;
}

} // namespace

LinkToolResult CompleteLink(ILinkToolHost& host, const std::shared_ptr<TGraphPoint>& source,
                            const std::shared_ptr<TGraphPoint>& target, bool white, std::int32_t x,
                            std::int32_t y) {
    // Without a valid source the tool does nothing.
    if (!IsValidPoint(source))
        return LinkToolResult::Nothing;
    if (!IsValidPoint(target)) {
        const std::string name = source->GetName();
        // A drop on no valid object puts a named source's name on a text caption at (x, y), if the
        // host sets one there.
        if (!name.empty() && host.SetTextCaptionAt(x, y, name)) {
            // The text's caption is part of the saved map.
            host.MarkMapModified();
            return LinkToolResult::TextCaption;
        }
        return LinkToolResult::Nothing;
    }
    // The white mode only binds call loops; any other pair gives Nothing.
    if (white)
        return CallLoopLink(host, source, target);

    // Panel pairs are handled in either order before the name rules.
    if (Is(source, KindControlPanel) && PanelMember(target))
        return PanelEntryLink(host, target, source);
    if (Is(target, KindControlPanel) && PanelMember(source))
        return PanelEntryLink(host, source, target);

    const bool sourcePolled = source->IsPolledDevice();
    const bool targetPolled = target->IsPolledDevice();
    // Names pass from a polled device to the other object: two polled devices never link, and a
    // polled source names the target.
    if (sourcePolled) {
        if (targetPolled)
            return LinkToolResult::Nothing;
        TakeName(host, *target, source->GetName());
        Linked(host);
        return LinkToolResult::Named;
    }
    // Two objects that are not polled link only as a key reader and a security loop, in either
    // order.
    if (!targetPolled) {
        std::shared_ptr<TGraphPoint> reader, sensor;
        if (!Arrange(source, target, KindKeyReader, KindSecurityLoop, reader, sensor))
            return LinkToolResult::Nothing;
        // The reader keeps the loop's 0-based number and shows the loop's name as its value
        // template.
        reader->KindArea.TMOhr = sensor->KindArea.OhranaNum.load();
        reader->SetValueTemplate(sensor->GetName());
        Linked(host);
        return LinkToolResult::KeyReaderLoop;
    }
    // Here only the target is polled, so it names the source.
    TakeName(host, *source, target->GetName());
    Linked(host);
    return LinkToolResult::Named;
}

std::shared_ptr<TGraphPoint> LinkViewSource(const std::shared_ptr<TGraphPoint>& object,
                                            const std::vector<std::shared_ptr<TGraphPoint>>& points,
                                            std::int32_t currentPage) {
    if (!IsValidPoint(object))
        return nullptr;
    if (object->IsPolledDevice())
        return object;
    const std::string name = object->GetName();
    std::shared_ptr<TGraphPoint> anyPage;
    // The list ends at its first null entry; a polled match on the current page wins at once,
    // otherwise the first match in list order on any page, or null.
    for (const auto& p : points) {
        if (!p)
            break;
        if (!p->IsPolledDevice() || p->GetName() != name)
            continue;
        if (p->MapIndex == currentPage)
            return p;
        if (!anyPage)
            anyPage = p;
    }
    return anyPage;
}

std::vector<std::shared_ptr<TGraphPoint>>
LinkViewTargets(const std::shared_ptr<TGraphPoint>& source,
                const std::vector<std::shared_ptr<TGraphPoint>>& points) {
    std::vector<std::shared_ptr<TGraphPoint>> targets;
    if (!IsValidPoint(source))
        return targets;
    std::size_t count = 0;
    // Only the entries before the first null are searched.
    while (count < points.size() && points[count])
        ++count;
    const std::string name = source->GetName();
    // Walks backward, so the targets come out in reverse list order; a linked lift block is taken
    // even under another name.
    for (std::size_t i = count; i-- > 0;) {
        const auto& p = points[i];
        if (p == source)
            continue;
        if (AreLinkedBlocks(*source, *p) || p->GetName() == name)
            targets.push_back(p);
    }
    return targets;
}

std::optional<TLinePoint> FreeLinkEnd(TLinePoint s, std::int32_t windowWidth, std::int32_t windowHeight,
                                      const std::function<bool(std::int32_t, std::int32_t)>& occupied) {
    static constexpr int Signs[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    // Tries rings from 32 to 200 in steps of 8, with four diagonal corners on each ring; a start
    // at (10,10) tries (42,42) first.
    for (std::int32_t r = 32; r <= 200; r += 8) {
        for (const auto& sign : Signs) {
            const std::int32_t x = s.X + sign[0] * r;
            const std::int32_t y = s.Y + sign[1] * r;
            // Only the side the point moves to is tested, and the point must lie strictly inside
            // the window there.
            const bool inside =
                (sign[0] > 0 ? x < windowWidth : x > 0) && (sign[1] > 0 ? y < windowHeight : y > 0);
            if (inside && !occupied(x, y))
                return TLinePoint{x, y};
        }
    }
    // With no free spot up to 200 pixels out, there is no end.
    return std::nullopt;
}

TLinkDrop DropLinkEnd(ILinkToolHost& host, TMapLinkModel& link, const std::shared_ptr<TGraphPoint>& target) {
    TLinkDrop drop;
    const auto previous = link.GetTo();
    // A non-polled target lets go of its block's name.
    const auto release = [&] {
        // A missing or polled previous target keeps its name, and the lambda reports whether a
        // release took place.
        if (!previous || previous->IsPolledDevice())
            return false;
        previous->SetName("");
        previous->SetDataSource(nullptr);
        host.UpdateHint(*previous);
        // SetTo runs Default, so the released link turns red with no target.
        link.SetTo(nullptr);
        host.MarkMapModified();
        return true;
    };
    const auto lengthTest = [&] {
        drop.RemoveLink = link.GetLen() < MinLinkLength;
        return drop;
    };
    // A drop on nothing removes a link whose target let go; otherwise its text turns red and a
    // link shorter than MinLinkLength is removed.
    if (!IsValidPoint(target)) {
        if (release()) {
            drop.RemoveLink = true;
            return drop;
        }
        link.SetTextColor(TMapLinkModel::Red);
        return lengthTest();
    }
    // Dropping on the same target only tests the length.
    if (target == previous)
        return lengthTest();
    // The old target lets go before the new one is checked, so it stays released even when the new
    // target is refused.
    release();
    const auto source = link.GetFrom();
    // A polled device cannot be a target, and without a source there is no name to give; both end
    // with the length test.
    if (target->IsPolledDevice() || !source)
        return lengthTest();
    link.SetTo(target);
    TakeName(host, *target, source->GetName());
    // The end snaps to the target's centre, and SetEnd recomputes the bounds.
    link.SetEnd({CenterX(*target), CenterY(*target)});
    host.MarkMapModified();
    // A retargeted link asks for a rebuild instead of the length test.
    drop.Rebuild = true;
    return drop;
}
