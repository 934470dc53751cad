#pragma once
// A mouse press on a map object: the object menu, the held-key shortcuts, the modifier commands and the
// kind's default action, and the object menu's commands. Reads the rights and settings at each press.
// GUI thread only; no Qt.
#include "mainwindow/menu/object_press_host.h"
#include "mainwindow/menu/object_press_rules.h"
#include "mainwindow/menu/relation_lines.h"

#include <memory>
#include <vector>

class TGraphPoint;

// The link drag of keys L and K, finished by the map's mouse-up.
struct TLinkDrag {
    std::weak_ptr<TGraphPoint> Source;
    std::int32_t X = 0, Y = 0;
    std::uint32_t Colour = 0;
    bool Active = false;
};

class TObjectPress {
public:
    explicit TObjectPress(IObjectPressHost& host) : Host_(host) {}

    // The press on the object at (x, y); false only when the map is to start moving the object.
    bool ObjectMouseDown(const std::shared_ptr<TGraphPoint>& object, TPressKeys keys, std::int32_t x,
                         std::int32_t y);
    // A command of the object menu on MenuObject.
    void MenuCommand(MenuItem item);
    // What the rules read of the object and of its data source.
    static TPressObject Describe(const TGraphPoint& object);

    // Virtual-key code of the held key, 0 when none.
    int HeldKey = 0;
    std::weak_ptr<TGraphPoint> MenuObject;
    // Open signal monitors, as the signal monitor seam counts them.
    int SignalMonitors = 0;
    TLinkDrag LinkDrag;
    std::vector<TRelationLine> LinkLineList;
    // The map page shown and its objects (for the relations display).
    std::int32_t CurrentPage = 0;

private:
    void RunDecision(const TPressDecision& decision, const std::shared_ptr<TGraphPoint>& object,
                     const TPressKeys& keys, std::int32_t x, std::int32_t y);
    void DefaultAction(const std::shared_ptr<TGraphPoint>& object, const TPressKeys& keys);
    void Commissioning(const std::shared_ptr<TGraphPoint>& object);
    bool ClickProgramFirst(const std::shared_ptr<TGraphPoint>& object, const TPressKeys& keys);
    void Talk(const std::shared_ptr<TGraphPoint>& object);

    IObjectPressHost& Host_;
};
