#pragma once
// Making map objects: one device object from the new-object template, the objects a result code of the
// new-object dialog names, and the two multi-object templates. New objects join PointList under its lock.
// GUI thread only.
#include "core/record/ablift.h"
#include "core/record/graph_point.h"
#include "mainwindow/objects/new_object_choice.h"
#include "mainwindow/objects/new_object_template.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// What creation asks of the main window.
class IObjectCreationHost {
public:
    virtual ~IObjectCreationHost() = default;
    virtual HWND Owner() const = 0;
    virtual std::int32_t CurrentPageIndex() const = 0;
    virtual std::int32_t MapPageCount() const = 0;
    virtual void SelectObjectImages(TGraphPoint& object) = 0;
    virtual void UpdateHint(TGraphPoint& object) = 0;
    // The signal configuration a new foreign-made lift block copies.
    virtual ABLIFT DefaultAblift() const { return ABLIFT(); }
    virtual void SetMenuObject(const std::shared_ptr<TGraphPoint>& object) = 0;
    // The properties dialog for the new object.
    virtual void ShowProperties(const std::shared_ptr<TGraphPoint>& object) = 0;
    virtual void SetMapModified() = 0;
    virtual void StartPingThread() = 0;
    virtual void Repaint() = 0;
    // A graph widget and a map text at (x, y) on the current page.
    virtual void CreateGraphAt(std::int32_t x, std::int32_t y) = 0;
    virtual void CreateMapTextAt(std::int32_t x, std::int32_t y, const std::string& text) = 0;
    // A plug-in object of the loaded plug-in at (x, y) on the current page; false when none was made.
    virtual bool CreatePluginObjectAt(int plugin, std::int32_t x, std::int32_t y) = 0;
    virtual int PluginCount() const = 0;
    // The machine-room call poll switched on ([Setup] SpeakOpros).
    virtual void EnableSpeakOpros() = 0;
};

class TObjectCreation {
public:
    explicit TObjectCreation(IObjectCreationHost& host) : Host_(host) {}

    // Makes what the dialog's result code names at (x, y) on the current page; the new device object, if
    // one was made alone, else null.
    std::shared_ptr<TGraphPoint> CreateFromResult(int code, std::int32_t x, std::int32_t y);

    // Common defaults, the kind's defaults, then the object on the current page; it becomes the menu
    // object. Without a name, kinds that start unnamed get an empty one.
    std::shared_ptr<TGraphPoint> SetObjectDefaults(std::int32_t left, std::int32_t top, std::uint8_t kind,
                                                   std::uint32_t attrib,
                                                   const std::optional<std::string>& name = std::nullopt);
    // The object built from NewObjectTemplate on the page, appended to PointList.
    std::shared_ptr<TGraphPoint> CreateObjectFromTemplate(std::int32_t page);

    void CreateMachineRoomTemplate(std::int32_t x, std::int32_t y);
    void CreateHoistTemplate(std::int32_t x, std::int32_t y);

    TNewObjectTemplate NewObjectTemplate;

private:
    IObjectCreationHost& Host_;
};
