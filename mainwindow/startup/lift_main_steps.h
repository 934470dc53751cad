#pragma once
// The main window's own parts of start-up and shut-down, in the words of the window: what it makes, loads
// and frees itself. The start-up sequence calls them in its order; a test records them.
#include "platform/window_messages.h"

#include <string>

class ILiftMainSteps {
public:
    virtual ~ILiftMainSteps() = default;

    // Start-up.
    virtual void SetHintFont() = 0;
    virtual void LoadNosoundPicture() = 0;
    virtual void CreateLinkLines() = 0;
    virtual void CreateCallQueue() = 0;
    // The map's lists: objects, selection, pages, graphs, texts, plug-in objects, threshold queue.
    virtual void CreateLists() = 0;
    virtual void AddFirstPage() = 0;
    virtual void RestorePlacement() = 0;
    // Window font and caption font, the selection pen, hints.
    virtual void ApplyFontAndPen() = 0;
    virtual void CreateClock() = 0;
    virtual void CreateCallIndicator() = 0;
    virtual void Refresh() = 0;
    virtual void LayoutChannelLampPanel() = 0;
    // Loads a ".lmp" file into page 0; false when it could not be loaded.
    virtual bool LoadStartMapPage(const std::string& fileName) = 0;
    // Reads a map set (its pages and control program); false when it could not be read.
    virtual bool LoadMapSet(const std::string& fileName) = 0;
    virtual void OpenOperationalJournal() = 0;
    virtual void SetHintPauses() = 0;
    virtual void LoadMotors() = 0;
    virtual void CreateHintWindow() = 0;
    virtual void CreateCounters() = 0;
    // Posts WM_MAIN_COMMAND to the window itself.
    virtual bool PostMainCommand(WPARAM argument, LPARAM code) = 0;

    // Shut-down.
    virtual void StopTimers() = 0;
    virtual void FreeVoiceWindow() = 0;
    virtual void FreeGraphsAndTexts() = 0;
    // Takes every object out of PointList and frees it.
    virtual void FreeObjects() = 0;
    virtual void FreeThresholdQueueAndSelection() = 0;
    // Each plug-in object finished by its plug-in, then freed.
    virtual void FreePluginObjects() = 0;
    virtual void FreePages() = 0;
    virtual void ClearLinkLines() = 0;
    virtual void FreeCallQueue() = 0;
    virtual void FreeProgramWindow() = 0;
};
