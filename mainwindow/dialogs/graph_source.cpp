/*
 * Reads the values a map graph plots: it finds the named duplex block in PointList, then gives
 * either the current second or the block's value at the index.
 */
#include "mainwindow/dialogs/graph_source.h"

#include "core/record/device_kinds.h"
#include "core/record/point_list.h"
#include "platform/clock.h"

std::shared_ptr<TGraphPoint> FindZxrlPointByName(std::string_view name) {
    return PointList.FindFirst([&](const TGraphPoint& p) {
        return IsValidPoint(&p) && p.Type == KindDuplexBlock && p.GetName() == name;
    });
}

bool GraphSourceValue(std::string_view sourceName, std::int32_t index, double& value) {
    const auto block = FindZxrlPointByName(sourceName);
    if (!block)
        return false;
    // The seconds index is checked before DataValid, so it yields a value even from a block that
    // has not yet delivered data.
    if (index == GraphSecondsIndex) {
        value = NowParts().Second;
        return true;
    }
    if (block->KindArea.DataValid == 0)
        return false;
    value = block->GetDuplexValue(index);
    return true;
}
