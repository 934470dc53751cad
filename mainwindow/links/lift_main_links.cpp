// TLiftMain: the map text the link tool names.
#include "mainwindow/lift_main.h"
#include "mainwindow/map_text_label.h"

// Searches the texts of every page under TextLock_, skipping texts without a label. The first
// label in list order that contains the point wins.
TMapLabel* TLiftMain::TextAtPointAnyPage(int x, int y) const {
    std::lock_guard lock(TextLock_);
    for (const auto& text : MapTextList_) {
        TMapLabel* label = text->Label();
        if (!label)
            continue;
        const QRect r = label->geometry();
        // Both edges count: a label at left 10 and width 20 takes x from 10 to 30.
        if (x >= r.left() && x <= r.left() + r.width() && y >= r.top() && y <= r.top() + r.height())
            return label;
    }
    return nullptr;
}
