// The main window's map texts and graphs: attached to the gestures and kept in their locked lists.
#include "mainwindow/clipboard/map_selection.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_graph.h"
#include "mainwindow/map_text_label.h"
#include "mainwindow/texts/map_graph_gestures.h"
#include "mainwindow/texts/map_text_gestures.h"

#include <algorithm>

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
    std::unique_ptr<TText> removed;
    {
        std::lock_guard lock(TextLock_);
        const auto it = std::find_if(MapTextList_.begin(), MapTextList_.end(),
                                     [text](const std::unique_ptr<TText>& t) { return t.get() == text; });
        if (it == MapTextList_.end())
            return false;
        removed = std::move(*it);
        MapTextList_.erase(it);
    }
    // Destroyed outside the lock: its label goes with it.
    removed.reset();
    return true;
}

bool TLiftMain::RemoveGraph(const TGraph* graph) {
    std::unique_ptr<TGraph> removed;
    {
        std::lock_guard lock(GraphLock_);
        const auto it = std::find_if(GraphList_.begin(), GraphList_.end(),
                                     [graph](const std::unique_ptr<TGraph>& g) { return g.get() == graph; });
        if (it == GraphList_.end())
            return false;
        removed = std::move(*it);
        GraphList_.erase(it);
    }
    removed.reset();
    return true;
}

TText* TLiftMain::TextOfLabel(const QObject* label) const {
    if (!label)
        return nullptr;
    std::lock_guard lock(TextLock_);
    for (const auto& text : MapTextList_)
        if (text->Label() == label)
            return text.get();
    return nullptr;
}

std::unique_ptr<TText> TLiftMain::CopyMapText(const TMapLabel* label) const {
    if (!label)
        return nullptr;
    std::lock_guard lock(TextLock_);
    for (const auto& text : MapTextList_)
        if (text->Label() == label)
            return std::make_unique<TText>(*text);
    return nullptr;
}

std::unique_ptr<TGraph> TLiftMain::CopyGraph(const TGraph* graph) const {
    if (!graph)
        return nullptr;
    std::lock_guard lock(GraphLock_);
    for (const auto& g : GraphList_)
        if (g.get() == graph)
            return std::make_unique<TGraph>(*g, Canvas_);
    return nullptr;
}

std::vector<std::shared_ptr<TGraphPoint>> TLiftMain::SelectionList() const {
    return Selection_ ? Selection_->SelectionList() : std::vector<std::shared_ptr<TGraphPoint>>{};
}
