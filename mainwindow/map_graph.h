#pragma once
// A graph of the map: a child widget of the canvas drawing the history of one parameter of a data source
// object, one sample per pixel column. Its fields, sampling and files are in TGraphModel.
#include "mainwindow/graph/graph_model.h"

#include <QWidget>

class QPainter;

class TGraph : public QWidget {
    Q_OBJECT

public:
    // Hidden at 10, 10 with size 150 x 100 and the model's defaults; the maker places and shows it.
    explicit TGraph(QWidget* owner);
    // A copy for paste on the owner: the source's look, data source and size, hidden at the new graph's
    // place, without its program name and history.
    TGraph(const TGraph& source, QWidget* owner);
    // Writes the history snapshot when there is one.
    ~TGraph() override;

    // The stored fields, its place and page included.
    TGraphFields Fields() const;
    void SetFields(const TGraphFields& fields);
    void SetPeriod(std::int32_t seconds);
    std::int32_t MapIndex() const { return Model_.Fields.MapIndex; }
    TGraphModel& Model() { return Model_; }
    const TGraphModel& Model() const { return Model_; }

    // Samples when due and repaints after a sample.
    bool TimeTick(TDateTime now, const TGraphSource& source);
    // On the page shown and under the point (both edges included).
    bool IsPointed(QPoint point, std::int32_t currentPage) const;
    // The hint of the column under the x (relative to the graph); separator a line feed.
    std::string GetHint(std::int32_t column) const { return Model_.GetHint(column, 256, "\n"); }

    // The whole picture at the graph's size.
    QPixmap Picture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SyncGeometry();
    void DrawTextA(QPainter& canvas, const QString& text, int x, int y, int alignment) const;

    TGraphModel Model_;
};
