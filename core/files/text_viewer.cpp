/*
 * Keeps a single viewer callback in a function-local static, guarded by its own mutex;
 * SetTextViewer replaces it and ShowTextFile takes a copy of it under the lock.
 */
#include "core/files/text_viewer.h"

#include <mutex>

namespace {

std::mutex& ViewerLock() {
    static std::mutex lock;
    return lock;
}

TextViewerFunction& Viewer() {
    static TextViewerFunction viewer;
    return viewer;
}

} // namespace

void SetTextViewer(TextViewerFunction viewer) {
    std::lock_guard<std::mutex> guard(ViewerLock());
    Viewer() = std::move(viewer);
}

void ShowTextFile(void* owner, const std::string& caption, const std::string& fileName) {
    TextViewerFunction viewer;
    {
        std::lock_guard<std::mutex> guard(ViewerLock());
        viewer = Viewer();
    }
    // The copy is called after the lock is released, so a viewer that itself calls SetTextViewer
    // or ShowTextFile does not deadlock.
    if (viewer)
        viewer(owner, caption, fileName);
}
