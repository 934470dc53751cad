#pragma once
// The map's link editing as rules on the records: completing the link tool (keys L and K) on the object
// under the release, choosing the objects of an object's links view, placing a dangling link's end, and
// dropping a dragged link end on another object. What needs the window (the panel-entry picker, map
// texts, the link sound, hints) goes through ILinkToolHost. GUI thread only.
#include "core/map/map_link_model.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TGraphPoint;

class ILinkToolHost {
public:
    virtual ~ILinkToolHost() = default;
    // The panel-entry picker over the panel: the chosen entry, anything outside 0..6 for none.
    virtual int ChoosePanelEntry(TGraphPoint& panel) = 0;
    // The first map text of any page whose label holds (x, y) takes the caption; false when none does.
    virtual bool SetTextCaptionAt(std::int32_t x, std::int32_t y, const std::string& caption) = 0;
    // Queues "Wave\Link.wav" on the announcement queue.
    virtual void PlayLinkSound() = 0;
    virtual void UpdateHint(TGraphPoint& object) = 0;
    virtual void MarkMapModified() = 0;
};

enum class LinkToolResult : std::uint8_t {
    Nothing,
    TextCaption,  // a map text took the source's name
    CallLoop,     // a lift block's car-call loop (white line)
    PanelEntry,   // an entry of a control-panel block
    Named,        // a non-polled object took its block's name
    KeyReaderLoop // a key reader guards a security loop
};

// The link tool released at (x, y) over the target (null: no object there). White is the call-loop link
// of key K, otherwise the ordinary link of key L.
LinkToolResult CompleteLink(ILinkToolHost& host, const std::shared_ptr<TGraphPoint>& source,
                            const std::shared_ptr<TGraphPoint>& target, bool white, std::int32_t x,
                            std::int32_t y);

// The object a links view starts from: the object itself when polled, else the first polled object of
// its name on the current page, else on any page; null when none.
std::shared_ptr<TGraphPoint> LinkViewSource(const std::shared_ptr<TGraphPoint>& object,
                                            const std::vector<std::shared_ptr<TGraphPoint>>& points,
                                            std::int32_t currentPage);

// The objects linked with the source, from the last of the list to the first: lift blocks linked with it
// and every object of its name.
std::vector<std::shared_ptr<TGraphPoint>>
LinkViewTargets(const std::shared_ptr<TGraphPoint>& source,
                const std::vector<std::shared_ptr<TGraphPoint>>& points);

// The end of a dangling link near the start s: the first free point of the rings r = 32, 40, ... 200 in
// the order down-right, down-left, up-left, up-right that lies inside the window; none when no point is
// free.
std::optional<TLinePoint> FreeLinkEnd(TLinePoint s, std::int32_t windowWidth, std::int32_t windowHeight,
                                      const std::function<bool(std::int32_t, std::int32_t)>& occupied);

struct TLinkDrop {
    bool RemoveLink = false; // the link is taken off the view
    bool Rebuild = false;    // the view is built again (the link was relinked)
};

// A link's dragged end dropped over the target (null: no object there); the minimum length a kept link
// needs.
inline constexpr std::int32_t MinLinkLength = 16;
TLinkDrop DropLinkEnd(ILinkToolHost& host, TMapLinkModel& link, const std::shared_ptr<TGraphPoint>& target);
