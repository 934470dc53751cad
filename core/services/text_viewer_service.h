#pragma once
// Showing a text file (a log, a report) in the window layer's text viewer. The window layer installs
// the viewer at start-up; until then showing does nothing and says so.

#include <string>

class ITextViewerService {
public:
    virtual ~ITextViewerService() = default;
    // Opens the file in a viewer window titled with the caption; owner is the calling window or null.
    virtual void ShowTextFile(void* owner, const std::string& caption, const std::string& fileName) = 0;
};

// Installs the viewer (null puts the stand-in back). The viewer must outlive its use.
void SetTextViewerService(ITextViewerService* service);
// The installed viewer, or the stand-in that shows nothing.
ITextViewerService& TextViewerService();
