#pragma once
// The main window's link editing on the map: the rubber line of the link tool (keys L and K) and its
// completion at the release, and the links view of an object ("Связи", key C) with its number editor,
// end drags and new links pulled from a start marker.
#include "core/map/map_link_tool.h"
#include "mainwindow/links/map_link.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

class QDialog;
class TFrameUpDown;
class TGraphPoint;
class TLiftMain;

class TMapLinks : public QObject, public ILinkToolHost {
    Q_OBJECT

public:
    explicit TMapLinks(TLiftMain& main);
    ~TMapLinks() override;

    // The links view of the object ("Связи").
    void pmMapLinkClick(const std::shared_ptr<TGraphPoint>& object);
    TMapLink* AddLink(const std::shared_ptr<TGraphPoint>& from, const std::shared_ptr<TGraphPoint>& to);
    void ClearMapLinks();
    void LinkMouseDown(TMapLink& link, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void LinkMouseMove(TMapLink& link, int x, int y);
    void LinkMouseUp(TMapLink& link, int x, int y);
    void LinkTextPressed(TMapLinkModel& link);
    void ApplyLinkNumber();
    void LinkEndPressed(TMapLinkModel& link);
    void LinkStartPressed(TMapLinkModel& link);
    // The link tool's part of the map's release at (x, y).
    void CompleteLinkTool(int x, int y);
    // The link tool's rubber line follows the cursor.
    void MoveLinkTool(int x, int y);

    TMapLinkList MapLinks;
    TMapLink* DraggedLink() const { return DraggedLink_; }
    TFrameUpDown* LinkNumberEditor() const;
    TMapLink* EditedLink() const { return EditedLink_; }
    // Runs the panel-entry picker; tests answer it.
    std::function<int(QDialog&)> RunModal;

    // ILinkToolHost.
    int ChoosePanelEntry(TGraphPoint& panel) override;
    bool SetTextCaptionAt(std::int32_t x, std::int32_t y, const std::string& caption) override;
    void PlayLinkSound() override;
    void UpdateHint(TGraphPoint& object) override;
    void MarkMapModified() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void DestroyEditor();

    TLiftMain& Main_;
    QPointer<TMapLink> DraggedLink_;
    QPoint LinkPressPoint_;
    QPoint LinkEndGrab_;
    QPointer<TFrameUpDown> LinkNumberEditor_;
    QPointer<TMapLink> EditedLink_;
    // The object whose links are shown, for building the view again after a relink.
    std::weak_ptr<TGraphPoint> ViewObject_;
    QPointer<QWidget> ToolLine_;
};
