// The main window's map texts and graphs: attached to the gestures and kept in their locked lists.
#include "mainwindow/lift_main.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_graph.h"
#include "mainwindow/map_text_label.h"
#include "mainwindow/texts/map_graph_gestures.h"
#include "mainwindow/texts/map_text_gestures.h"

#include <algorithm>

namespace {

// The item taken out of the list under its lock; null when it is not there.
template <class T>
std::unique_ptr<T> TakeOut(std::mutex& lock, std::vector<std::unique_ptr<T>>& list, const T* item) {
    // The lock is held from the search through the erase, so the list never shows a half-removed
    // item; the pointer is moved out before the erase, so erasing frees only an empty slot.
    std::lock_guard guard(lock);
    const auto it = std::find_if(list.begin(), list.end(),
                                 [item](const std::unique_ptr<T>& p) { return p.get() == item; });
    if (it == list.end())
        return nullptr;
    std::unique_ptr<T> taken = std::move(*it);
    list.erase(it);
    return taken;
}

} // namespace

// A text without a label returns early, and its unique_ptr destroys it. The label joins the canvas
// and shows only when the text is visible and on the current page. The lock covers only the push,
// not the widget setup.
void TLiftMain::AttachMapText(std::unique_ptr<TText> text) {
    if (!text || !text->Label())
        return;
    TMapLabel* label = text->Label();
    label->setParent(Canvas_);
    label->setVisible(text->Visible && text->MapIndex == CurrentPageIndex_);
    Texts_->AttachMapText(*text);
    std::lock_guard lock(TextLock_);
    MapTextList_.push_back(std::move(text));
}

// Unlike a text, a graph's visibility depends only on its page.
void TLiftMain::AttachGraph(std::unique_ptr<TGraph> graph) {
    if (!graph)
        return;
    graph->setParent(Canvas_);
    graph->setVisible(graph->MapIndex() == CurrentPageIndex_);
    Graphs_->AttachGraph(*graph);
    std::lock_guard lock(GraphLock_);
    GraphList_.push_back(std::move(graph));
}

bool TLiftMain::RemoveMapText(const TText* text) {
    // Destroyed outside the lock, its label with it.
    return TakeOut(TextLock_, MapTextList_, text) != nullptr;
}

bool TLiftMain::RemoveGraph(const TGraph* graph) {
    return TakeOut(GraphLock_, GraphList_, graph) != nullptr;
}

// The text is matched by its label's identity. The returned pointer stays owned by the list and
// dangles once RemoveMapText destroys that text.
TText* TLiftMain::TextOfLabel(const QObject* label) const {
    if (!label)
        return nullptr;
    std::lock_guard lock(TextLock_);
    for (const auto& text : MapTextList_)
        if (text->Label() == label)
            return text.get();
    return nullptr;
}

// The copy is made while the lock is held, so the listed text cannot be removed halfway through.
std::unique_ptr<TText> TLiftMain::CopyMapText(const TMapLabel* label) const {
    if (!label)
        return nullptr;
    std::lock_guard lock(TextLock_);
    for (const auto& text : MapTextList_)
        if (text->Label() == label)
            return std::make_unique<TText>(*text);
    return nullptr;
}

// The copy is built from the listed graph and the canvas; a graph that is not in the list gives
// null.
std::unique_ptr<TGraph> TLiftMain::CopyGraph(const TGraph* graph) const {
    if (!graph)
        return nullptr;
    std::lock_guard lock(GraphLock_);
    for (const auto& g : GraphList_)
        if (g.get() == graph)
            return std::make_unique<TGraph>(*g, Canvas_);
    return nullptr;
}
