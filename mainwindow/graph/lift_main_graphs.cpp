// The main window's graphs: sampling from the one-second tick.
#include "mainwindow/dialogs/graph_source.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/map_graph.h"

void TLiftMain::GraphTimeTick(TDateTime now) {
    // Narrows GraphSourceValue's double to the float that TGraphSource wants; a false result lets
    // TimeTick fall back to the program value.
    const TGraphSource source = [](std::string_view name, std::int32_t parNum, float& value) {
        double v = 0;
        if (!GraphSourceValue(name, parNum, v))
            return false;
        value = static_cast<float>(v);
        return true;
    };
    // GraphLock_ is held across the whole list, here and in ForEachGraph.
    std::lock_guard lock(GraphLock_);
    for (auto& graph : GraphList_)
        graph->TimeTick(now, source);
}

void TLiftMain::ForEachGraph(const std::function<void(TGraph&)>& visit) {
    std::lock_guard lock(GraphLock_);
    for (auto& graph : GraphList_)
        visit(*graph);
}
