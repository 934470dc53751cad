/*
 * Marks one object of PointList on the map with an ellipse widget over the canvas, and registers
 * itself as the map object service from construction until destruction. ShowPointOnMap switches to
 * the object's page and then calls ShowObjectOnMap. ShowObjectOnMap hides the marker for an object
 * it cannot mark; otherwise it creates the marker on first use, places and raises it, and repaints
 * the object.
 */
#include "mainwindow/menu/object_marker.h"

#include "core/ini/fast_ini_file.h"
#include "core/map/point_geometry.h"
#include "core/record/graph_point.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/map_canvas.h"
#include "ui/color_value.h"

#include <QPainter>
#include <QWidget>

namespace {

constexpr std::int32_t DefaultPenColour = 0x0000FF; // red, in the stored form
constexpr int DefaultPenWidth = 2;

// The ellipse over the map; the mouse goes through it to the map.
class TMarkerShape : public QWidget {
public:
    explicit TMarkerShape(QWidget* canvas) : QWidget(canvas) {
        setObjectName("Shape");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        std::int32_t colour = DefaultPenColour;
        int width = DefaultPenWidth;
        // The settings are read at each paint, so a changed colour or width shows on the next
        // repaint. The width is held to 1..20, and both keep their defaults when no settings file
        // is loaded.
        if (MainSettingsFile) {
            colour = MainSettingsFile->ReadInteger("Setup", "ShapePenColor", DefaultPenColour);
            width =
                std::clamp(MainSettingsFile->ReadInteger("Setup", "ShapePenWidth", DefaultPenWidth), 1, 20);
        }
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ColorValueToQColor(colour), width));
        painter.setBrush(Qt::NoBrush);
        // Half the pen width, rounded up, keeps the stroke inside the widget: a width of 3 gives
        // an inset of 2, so the ellipse is drawn 2 px in from each edge.
        const int inset = (width + 1) / 2;
        painter.drawEllipse(rect().adjusted(inset, inset, -inset, -inset));
    }
};

} // namespace

TObjectMarker::TObjectMarker(TLiftMain& window) : W_(window) {
    SetMapObjectService(this);
}

TObjectMarker::~TObjectMarker() {
    SetMapObjectService(nullptr);
    // The shape is a child of the canvas and is deleted here while the canvas lives on; a null
    // QPointer deletes nothing.
    delete Shape_.data();
}

void TObjectMarker::ShowObjectOnMap(const std::shared_ptr<TGraphPoint>& point) {
    const bool listed = point && IsValidPoint(point.get()) && PointList.IndexOf(point.get());
    if (!listed || !point->IsShown() || (point->MapIndex.load() != W_.CurrentPageIndex() && MapMove.load())) {
        if (Shape_)
            Shape_->hide();
        return;
    }
    // When MapMove is off, an object of another page switches the map to that page before it is
    // marked.
    if (point->MapIndex.load() != W_.CurrentPageIndex())
        W_.SelectMapPage(point->MapIndex.load());
    TMapCanvas* canvas = W_.Canvas();
    if (!canvas)
        return;
    if (!Shape_)
        Shape_ = new TMarkerShape(canvas);
    const int w = ImageWidth(*point);
    const int h = ImageHeight(*point);
    // Example: a 32 by 24 picture at (100, 50) gives a 64 by 48 widget at (84, 38), whose centre
    // (116, 62) is the picture's centre.
    Shape_->setGeometry(point->Left.load() - w / 2, point->Top.load() - h / 2, 2 * w, 2 * h);
    Shape_->raise();
    Shape_->show();
    canvas->Painter().Invalidate(*canvas, *point);
}

void TObjectMarker::ShowPointOnMap(const std::shared_ptr<TGraphPoint>& point) {
    if (point && IsValidPoint(point.get()))
        W_.SelectMapPage(point->MapIndex.load());
    ShowObjectOnMap(point);
}
