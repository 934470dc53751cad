#pragma once
// The map's hover hint: the one counter of 100-ms ticks since the mouse last rested, the hint text of what
// lies under the mouse (an object, a graph, a plug-in object) and the hint window shown beside the mouse
// without taking the focus.
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>
#include <string>

class TLiftMain;

// A plug-in object's hint: its first text, or "Плагин: " and the plug-in's name when that is empty, and its
// second text on a line of its own when there is one.
std::string PluginHintText(const std::string& first, const std::string& second,
                           const std::string& pluginName);

class THoverHint : public QObject {
    Q_OBJECT

public:
    explicit THoverHint(TLiftMain& main);

    // [Setup] StartHintTime / 100 and (StartHintTime + HintTime) / 100: whole ticks.
    static int StartTicks();
    static int EndTicks();

    // The mouse moved or a key was pressed: the hint restarts.
    void Restart() { HintCountdown = 0; }
    // A menu or display that the hint must stay away from opened: the hint goes at the next tick.
    void HideNow() { HintCountdown = EndTicks(); }

    // The hover-hint step of the 100-ms tick.
    void Tick();
    // The hint text for the map point (canvas coordinates); empty when nothing there gives one.
    QString HintTextAt(QPoint at) const;
    // Places the hint window for the mouse at that screen point and shows it without activating it.
    void ShowHoverHint(QPoint mouse);
    // Another visible form that is on top or active lies under the screen point.
    bool IsMouseOverOtherForm(QPoint mouse) const;

    int HintCountdown = 0;
    // The mouse on the screen; tests set it.
    std::function<QPoint()> CursorPos;

private:
    TLiftMain& Main_;
};
