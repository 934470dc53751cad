/*
 * Shows one plug-in object as a see-through child widget that mouse events pass through. Place
 * copies the object's rectangle, and each paint asks the plug-in to draw into a fresh canvas.
 */
#include "mainwindow/plugin_object_view.h"

#include "core/plugins/plugin_canvas.h"

#include <QImage>
#include <QPainter>

TPluginObjectView::TPluginObjectView(TPluginObject& object, QWidget* canvas)
    : QWidget(canvas), Object_(object) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    Place();
}

void TPluginObjectView::Place() {
    const PLUGINOBJECT* o = Object_.Object();
    // A width or height of zero or less becomes 1, so the widget still has a size.
    setGeometry(o->Left, o->Top, std::max(1, o->Width), std::max(1, o->Height));
}

void TPluginObjectView::paintEvent(QPaintEvent*) {
    ++Paints_;
    TPluginCanvas canvas;
    PlugObjPaint(&Object_, canvas);
    // An empty canvas paints nothing, leaving whatever is underneath visible.
    if (canvas.Empty())
        return;
    const QImage image(reinterpret_cast<const uchar*>(canvas.Pixels()), canvas.Width(), canvas.Height(),
                       canvas.Stride(), QImage::Format_ARGB32);
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}
