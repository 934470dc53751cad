/*
 * Computes the relation lines of key X as coordinates and colours, without drawing. A pressed
 * object that is not polled is replaced by a polled namesake, preferring one on the current page,
 * and its lines then start from that namesake's centre instead of the press point. Each other map
 * object gets at most one line from the origin. A same-named key reader adds lines to the security
 * loops its template names.
 */
#include "mainwindow/menu/relation_lines.h"

#include "core/record/device_kinds.h"
#include "core/record/graph_point.h"
#include "core/record/image_list.h"

namespace {

// Colours are stored with red in the low byte.
constexpr std::uint32_t LinkedBlockColour = 0x00FFFF;
constexpr std::uint32_t SamePageColour = 0x008000;
constexpr std::uint32_t OtherPageColour = 0x0000FF;
constexpr std::uint32_t CallLoopColour = 0xFFFFFF;
constexpr std::uint32_t GuardedLoopColour = 0xFF0000;

bool IsLift(const TGraphPoint& p) {
    return p.Type == KindLiftBlock;
}

// One of the two a lift block and the other the loop that carries its call.
bool IsCallLoopPair(const TGraphPoint& a, const TGraphPoint& b) {
    auto check = [](const TGraphPoint& lift, const TGraphPoint& loop) {
        return IsLift(lift) && loop.Type == KindSecurityLoop &&
               loop.KindArea.OhranaNum + 1 == lift.CallShleif.load();
    };
    return check(a, b) || check(b, a);
}

} // namespace

// Without an image list the centre falls back to the top-left corner. For example, Left 100 with a
// 32-pixel-wide image gives 116.
std::int32_t PointCenterX(const TGraphPoint& p) {
    const TImageList* images = p.Images;
    return p.Left + (images ? images->Width() / 2 : 0);
}

std::int32_t PointCenterY(const TGraphPoint& p) {
    const TImageList* images = p.Images;
    return p.Top + (images ? images->Height() / 2 : 0);
}

std::vector<TRelationLine> RelationLines(const std::shared_ptr<TGraphPoint>& object, std::int32_t x,
                                         std::int32_t y,
                                         const std::vector<std::shared_ptr<TGraphPoint>>& points,
                                         std::int32_t currentPage) {
    std::vector<TRelationLine> lines;
    if (!object)
        return lines;
    std::shared_ptr<TGraphPoint> origin = object;
    if (!object->IsPolledDevice()) {
        const std::string name = object->GetName();
        origin = nullptr;
        // The first pass accepts only a polled namesake on currentPage and the second any page.
        // The first match in list order wins and ends both loops.
        for (int pass = 0; pass < 2 && !origin; ++pass)
            for (const auto& p : points)
                if (p && p->IsPolledDevice() && p->GetName() == name &&
                    (pass == 1 || p->MapIndex == currentPage)) {
                    origin = p;
                    break;
                }
        if (!origin)
            return lines;
        x = PointCenterX(*origin);
        y = PointCenterY(*origin);
    }
    const std::string originName = origin->GetName();
    // Walks the list backwards, so the lines come out in reverse list order. Null entries and the
    // origin itself are skipped.
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        const auto& r = *it;
        if (!r || r == origin)
            continue;
        // Two lift blocks linked in either direction get a LinkedBlockColour line whatever their
        // names, and the name rules are skipped for them.
        if (IsLift(*origin) && IsLift(*r) &&
            (origin->GetLinkedBlock() == r || r->GetLinkedBlock() == origin)) {
            lines.push_back({x, y, PointCenterX(*r), PointCenterY(*r), LinkedBlockColour});
            continue;
        }
        if (r->GetName() != originName)
            continue;
        std::uint32_t colour = r->MapIndex == currentPage ? SamePageColour : OtherPageColour;
        // The call-loop colour overrides the page colour, so such a pair gets it even across
        // pages.
        if (IsCallLoopPair(*origin, *r))
            colour = CallLoopColour;
        lines.push_back({x, y, PointCenterX(*r), PointCenterY(*r), colour});
        // Only a key reader adds further lines. A security loop qualifies when its name equals the
        // reader's template and its OhranaNum equals the reader's TMOhr. These lines start at the
        // reader's centre, not at the origin.
        const std::string linkName = r->Type == KindKeyReader ? r->GetTemplate() : std::string();
        if (linkName.empty())
            continue;
        for (const auto& s : points)
            if (s && s->Type == KindSecurityLoop && s->GetName() == linkName &&
                s->KindArea.OhranaNum == r->KindArea.TMOhr)
                lines.push_back({PointCenterX(*r), PointCenterY(*r), PointCenterX(*s), PointCenterY(*s),
                                 GuardedLoopColour});
    }
    return lines;
}
