/*
 * Implements IObjectCreationHost for tests. Owner, current page, page count and plug-in count come
 * from public fields a test sets. Each request to the window is appended to Calls as a text line,
 * in call order, while hints are counted and the menu object and the modified flag are stored.
 * ShowProperties can clear SwitchedOff when SwitchOnInProperties is set, so a test can reach what
 * happens after a switched-on object leaves its properties. CreatePluginObjectAt always reports
 * success.
 */
#pragma once
// A main window for object creation that records what it is asked.
#include "mainwindow/objects/object_creation.h"

#include <string>
#include <vector>

class FakeCreationHost : public IObjectCreationHost {
public:
    HWND Owner() const override { return OwnerHandle; }
    std::int32_t CurrentPageIndex() const override { return Page; }
    std::int32_t MapPageCount() const override { return Pages; }
    void SelectObjectImages(TGraphPoint& object) override {
        Calls.push_back("images " + object.GetImageListFile());
    }
    void UpdateHint(TGraphPoint&) override { ++Hints; }
    void SetMenuObject(const std::shared_ptr<TGraphPoint>& object) override { MenuObject = object; }
    void ShowProperties(const std::shared_ptr<TGraphPoint>& object) override {
        Calls.push_back("properties " + object->GetName());
        // Clearing the bit here makes the object switched on once its properties return.
        if (SwitchOnInProperties)
            object->Attrib &= ~AttribBit::SwitchedOff;
    }
    void SetMapModified() override { MapModified = true; }
    void StartPingThread() override { Calls.push_back("ping"); }
    void Repaint() override { Calls.push_back("repaint"); }
    void CreateGraphAt(std::int32_t x, std::int32_t y) override {
        Calls.push_back("graph " + std::to_string(x) + "," + std::to_string(y));
    }
    void CreateMapTextAt(std::int32_t x, std::int32_t y, const std::string& text) override {
        Calls.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " " + text);
    }
    bool CreatePluginObjectAt(int plugin, std::int32_t x, std::int32_t y) override {
        Calls.push_back("plugin " + std::to_string(plugin) + " " + std::to_string(x) + "," +
                        std::to_string(y));
        return true;
    }
    int PluginCount() const override { return Plugins; }
    void EnableSpeakOpros() override { Calls.push_back("speak"); }

    // The handle is 0 unless a test sets it; the polling test sets the real window.
    HWND OwnerHandle = 0;
    std::int32_t Page = 0;
    std::int32_t Pages = 1;
    int Plugins = 0;
    bool SwitchOnInProperties = false;
    int Hints = 0;
    bool MapModified = false;
    std::shared_ptr<TGraphPoint> MenuObject;
    std::vector<std::string> Calls;
};
