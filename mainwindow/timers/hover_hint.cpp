/*
 * Drives the hover hint from a periodic Tick. HintCountdown counts ticks, and the hint shows while
 * the count lies between StartTicks and EndTicks, which are StartHintTime and the sum with
 * HintTime, divided by 100. When the hint is due and not shown, HintTextAt searches under the
 * cursor: first a map object, then a graph on the current page if GraphHints is on, then a plugin
 * object. Finding no text, or no canvas, pushes the counter to its end, so the search is not
 * repeated until the counter is reset.
 */
#include "mainwindow/timers/hover_hint.h"

#include "core/plugins/plugin_object.h"
#include "core/plugins/plugins.h"
#include "core/settings/settings.h"
#include "mainwindow/dialogs/hint_window.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_graph.h"
#include "mainwindow/menu/map_mouse.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

std::string PluginHintText(const std::string& first, const std::string& second,
                           const std::string& pluginName) {
    // An empty first line falls back to a fixed prefix with the plugin's name, and a non-empty
    // second adds a line.
    std::string hint = first.empty() ? "Плагин: " + pluginName : first;
    if (!second.empty())
        hint += "\n" + second;
    return hint;
}

THoverHint::THoverHint(TLiftMain& main) : QObject(&main), Main_(main) {
    // CursorPos defaults to the real cursor position.
    CursorPos = [] { return QCursor::pos(); };
}

int THoverHint::StartTicks() {
    // Example: StartHintTime 500 gives 5. The integer division drops the remainder, so 550 gives 5
    // too.
    return StartHintTime.load() / 100;
}

int THoverHint::EndTicks() {
    // Example: StartHintTime 500 and HintTime 3000 end at 35.
    return (StartHintTime.load() + HintTime.load()) / 100;
}

void THoverHint::Tick() {
    // The counter advances even without a hint window.
    ++HintCountdown;
    if (!FormHint)
        return;
    const QPoint mouse = CursorPos();
    // A qualifying window under the cursor restarts the count at 0, which is below start, so the
    // hint hides.
    if (IsMouseOverOtherForm(mouse))
        HintCountdown = 0;
    const int start = StartTicks();
    const int end = EndTicks();
    if (HintCountdown < start || HintCountdown > end) {
        if (FormHint->Shown())
            FormHint->ShowHintWindow(false);
        // Holding the count at end keeps it from growing while idle.
        if (HintCountdown > end)
            HintCountdown = end;
        return;
    }
    // A hint already shown stays as it is until its time runs out.
    if (FormHint->Shown())
        return;
    const TMapCanvas* canvas = Main_.Canvas();
    if (!canvas) {
        HintCountdown = end;
        return;
    }
    const QString text = HintTextAt(canvas->mapFromGlobal(mouse));
    if (text.isEmpty()) {
        HintCountdown = end;
        return;
    }
    FormHint->Hint()->SetCaption(text);
    ShowHoverHint(mouse);
    Main_.raise();
}

QString THoverHint::HintTextAt(QPoint at) const {
    // Map objects come before graphs, and graphs before plugin objects.
    if (const auto object = Main_.Mouse().ObjectAt(at.x(), at.y()))
        return QString::fromStdString(object->GetHint());
    QString text;
    if (GraphHints.load()) {
        const std::int32_t page = Main_.CurrentPageIndex();
        bool found = false;
        Main_.ForEachGraph([&](TGraph& graph) {
            // Only the first graph on the current page that contains the point answers, with x
            // taken from its own left edge.
            if (found || graph.MapIndex() != page || !graph.geometry().contains(at))
                return;
            found = true;
            text = QString::fromStdString(graph.GetHint(at.x() - graph.x()));
        });
        if (found)
            return text;
    }
    const std::uint32_t plugin = Main_.PluginObjectAt(at.x(), at.y());
    // If the callback does not run, the text stays empty, and Tick then gives up until the count
    // restarts.
    Main_.WithPluginObject(plugin, [&](TPluginObject& object) {
        const std::string name = object.Plugin() ? object.Plugin()->Name() : std::string();
        text = QString::fromStdString(PluginHintText(object.GetUserName(), object.GetProgName(), name));
    });
    return text;
}

void THoverHint::ShowHoverHint(QPoint mouse) {
    if (!FormHint)
        return;
    FormHint->FitToHint();
    FormHint->PlaceNearMouse(mouse);
    FormHint->ShowHintWindow(true);
}

bool THoverHint::IsMouseOverOtherForm(QPoint mouse) const {
    for (QWidget* form : QApplication::topLevelWidgets()) {
        // The hint window itself does not count: it may come to lie under the mouse at the screen's edge.
        if (form == &Main_ || form == FormHint || !form->isVisible())
            continue;
        const QRect r = form->frameGeometry();
        // The test includes the right and bottom lines: a window at left 0 and 100 wide contains x
        // 100.
        const bool inside = r.left() <= mouse.x() && mouse.x() <= r.left() + r.width() &&
                            r.top() <= mouse.y() && mouse.y() <= r.top() + r.height();
        // Other visible windows under the mouse count only when they stay on top or are active.
        if (inside && ((form->windowFlags() & Qt::WindowStaysOnTopHint) || form->isActiveWindow()))
            return true;
    }
    return false;
}
