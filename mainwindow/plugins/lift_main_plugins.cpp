// TLiftMain: plug-in objects by number, their removal, repaint requests and animation.
#include "core/plugins/plugin_object.h"
#include "mainwindow/clipboard/map_clipboard.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/plugin_object_view.h"

// Returns the first object in list order that is on the current page and whose hit test takes (x,
// y); 0 when there is none, which FindPluginObject treats as no object.
std::uint32_t TLiftMain::PluginObjectAt(int x, int y) const {
    std::lock_guard lock(PluginLock_);
    for (const auto& object : PluginObjectList_)
        if (object->Object()->MapIndex == CurrentPageIndex_ && PlugObjHitTest(object.get(), x, y))
            return object->Id;
    return 0;
}

// Id 0 returns null without taking the lock. The pointer outlives the lock and stays valid only
// while the object stays in the list.
TPluginObject* TLiftMain::FindPluginObject(std::uint32_t id) const {
    if (id == 0)
        return nullptr;
    std::lock_guard lock(PluginLock_);
    for (const auto& object : PluginObjectList_)
        if (object->Id == id)
            return object.get();
    return nullptr;
}

// The visit runs under the plug-in lock; false when no object has the id, and then visit is not
// called.
bool TLiftMain::WithPluginObject(std::uint32_t id, const std::function<void(TPluginObject&)>& visit) {
    std::lock_guard lock(PluginLock_);
    for (const auto& object : PluginObjectList_)
        if (object->Id == id) {
            visit(*object);
            return true;
        }
    return false;
}

// Entries whose widget was deleted elsewhere hold a null QPointer and are skipped.
TPluginObjectView* TLiftMain::PluginView(std::uint32_t id) const {
    std::lock_guard lock(PluginLock_);
    for (const auto& view : PluginViews_)
        if (view && view->Object().Id == id)
            return view.data();
    return nullptr;
}

bool TLiftMain::RemovePluginObject(std::uint32_t id) {
    std::unique_ptr<TPluginObject> removed;
    {
        std::lock_guard lock(PluginLock_);
        const auto it = std::find_if(PluginObjectList_.begin(), PluginObjectList_.end(),
                                     [id](const std::unique_ptr<TPluginObject>& o) { return o->Id == id; });
        if (it == PluginObjectList_.end())
            return false;
        for (auto& view : PluginViews_)
            if (view && view->Object().Id == id)
                delete view.data();
        // Deleting a view nulls its QPointer, so this erase drops it together with any entries
        // that were already null.
        std::erase_if(PluginViews_, [](const QPointer<TPluginObjectView>& v) { return v.isNull(); });
        // The object is moved out of the list so that it can be finished after the lock is
        // released.
        removed = std::move(*it);
        PluginObjectList_.erase(it);
    }
    // Both calls run outside the lock, and the clipboard forgets the pointer before PlugObjDone
    // runs.
    Clipboard().ForgetPlugin(removed.get());
    PlugObjDone(removed.get());
    return true;
}

void TLiftMain::RepaintPluginObject(std::uint32_t id) {
    std::lock_guard lock(PluginLock_);
    for (const auto& view : PluginViews_)
        if (view && view->Object().Id == id && view->Object().Object()->MapIndex == CurrentPageIndex_)
            view->update();
}

void TLiftMain::AnimatePluginObjects() {
    std::lock_guard lock(PluginLock_);
    for (const auto& view : PluginViews_) {
        if (!view)
            continue;
        TPluginObject& object = view->Object();
        // A view is repainted only when its object is animated, on the current page, and the
        // plug-in says it needs a paint.
        if ((object.Object()->Flags & PLUGIN_FLAG_ANIMATED) &&
            object.Object()->MapIndex == CurrentPageIndex_ && PlugObjNeedsPaint(&object))
            view->update();
    }
}
