#pragma once
// A graph of the map: a child widget of the canvas showing one parameter of a data source object. It keeps
// the fields the map file stores; its sampling and history come with the main window's timer.
#include "core/map/map_graph.h"

#include <QWidget>

class TGraph : public QWidget {
    Q_OBJECT

public:
    // Hidden at 10, 10 with size 150 x 100, format "%1.2f", period 600 s; the maker places and shows it.
    explicit TGraph(QWidget* owner);

    // The stored fields, its place and page included.
    TGraphFields Fields() const;
    void SetFields(const TGraphFields& fields);
    void SetPeriod(std::int32_t seconds);
    std::int32_t MapIndex() const { return Fields_.MapIndex; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TGraphFields Fields_;
};
