#pragma once
// A plug-in object of the map as a child widget of the canvas: the plug-in paints it into a canvas of its
// size, shown at the object's place. Presses go through to the map, which finds the object under them.
#include "core/plugins/plugin_object.h"

#include <QWidget>

class TPluginObjectView : public QWidget {
    Q_OBJECT

public:
    TPluginObjectView(TPluginObject& object, QWidget* canvas);
    TPluginObject& Object() const { return Object_; }
    // Takes the object's place and size again.
    void Place();
    // Paints made so far, for tests.
    int Paints() const { return Paints_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPluginObject& Object_;
    int Paints_ = 0;
};
