#pragma once
// TMapLink: one line of the links view drawn over the map, from the source object to a target with its
// number box and end markers; TMapLinkList: the links shown and the selected one.
#include "core/map/map_link_model.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class TMapLink : public QWidget, public TMapLinkModel {
    Q_OBJECT

public:
    explicit TMapLink(QWidget* owner = nullptr);

    // The press, movement and release on the control; x, y in control coordinates.
    std::function<void(TMapLink&, Qt::MouseButton, Qt::KeyboardModifiers, int, int)> OnMouseDown;
    std::function<void(TMapLink&, int, int)> OnMouseMove;
    std::function<void(TMapLink&, int, int)> OnMouseUp;

    // The label's size in the link's font.
    TLinkSize TextExtent(std::string_view text) const { return MeasureText(text); }

protected:
    TLinkSize MeasureText(std::string_view text) const override;
    bool HasParent() const override { return parentWidget() != nullptr; }
    void BoundsChanged() override;
    void LookChanged() override { update(); }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TMapLinkList {
public:
    TMapLinkList() = default;
    ~TMapLinkList();
    TMapLinkList(const TMapLinkList&) = delete;
    TMapLinkList& operator=(const TMapLinkList&) = delete;

    // A new link with that owner, appended.
    TMapLink* Add(QWidget* owner);
    int Count() const { return static_cast<int>(Items_.size()); }
    TMapLink* Get(int index) const;
    int IndexOf(const TMapLinkModel* link) const;
    // Takes the link off and destroys it (after the event that may be running on it).
    void Delete(int index);
    void Remove(const TMapLinkModel* link);
    void Clear();

    int Selected() const { return Selected_; }
    void Select(int index);
    // Selects the first link that the point hits; nothing when none does.
    void SelectAt(int x, int y);
    void Unselect();
    // Defaults of all links, then the clashing ones marked.
    void Refresh();

private:
    // Links die with the map canvas at shut-down; the list then holds null pointers.
    std::vector<QPointer<TMapLink>> Items_;
    int Selected_ = -1;
};
