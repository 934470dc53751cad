#pragma once
// Showing a text file in the window layer's text viewer. The window layer installs the viewer once
// at start; until then showing does nothing.
#include <functional>
#include <string>

using TextViewerFunction =
    std::function<void(void* owner, const std::string& caption, const std::string& fileName)>;

// Installs the viewer (an empty function removes it).
void SetTextViewer(TextViewerFunction viewer);
// Opens the file in the viewer with the caption, when a viewer is installed.
void ShowTextFile(void* owner, const std::string& caption, const std::string& fileName);
