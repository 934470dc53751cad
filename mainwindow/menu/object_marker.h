#pragma once
// The marker ellipse `Shape` that shows an object on the map, and the map service of the journal and alarm
// windows: the object's page made current, then the marker around the object.
#include "journal/windows/map_object_service.h"

#include <QPointer>

#include <memory>

class QWidget;
class TGraphPoint;
class TLiftMain;

class TObjectMarker final : public IMapObjectService {
public:
    explicit TObjectMarker(TLiftMain& window);
    ~TObjectMarker() override;
    TObjectMarker(const TObjectMarker&) = delete;
    TObjectMarker& operator=(const TObjectMarker&) = delete;

    // TLiftMain::ShowObjectOnMap: the ellipse, twice the picture's size and centred on it, around an
    // object of PointList that is shown on the map. With MapMove on only an object of the current page
    // is marked; otherwise its page is made current first. Anything else hides the marker.
    void ShowObjectOnMap(const std::shared_ptr<TGraphPoint>& point);
    void ShowPointOnMap(const std::shared_ptr<TGraphPoint>& point) override;

    // The ellipse; null until first shown.
    QWidget* Shape() const { return Shape_.data(); }

private:
    TLiftMain& W_;
    QPointer<QWidget> Shape_;
};
