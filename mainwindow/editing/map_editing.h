#pragma once
// Editing the map with the mouse and the keyboard under the editing rights: the main window's key table,
// the mouse moves and releases on the map, dragging objects and captions, keyboard moves, the rubber band,
// the selection frame with its corner handles, the map popup menu PopupMenu2 and moving the selection or
// the copied item to the popup point.
#include "mainwindow/editing/map_edit_state.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QMenu;
class TGraph;
class TLiftMain;
class TMapLabel;
class TPluginObject;
class TSelectionFrame;
class TSelectionHandle;
class TText;

// What the map clipboard holds, as the move to the popup point reads it.
struct TMapClipboardView {
    std::weak_ptr<TGraphPoint> CopiedObject;
    QPointer<TGraph> CopiedGraph;
    // The copied text, by its label.
    QPointer<TMapLabel> CopiedText;
    const TPluginObject* CopiedPlugin = nullptr;
};

class TMapEditing : public QObject {
    Q_OBJECT

public:
    explicit TMapEditing(TLiftMain& main);
    ~TMapEditing() override;

    TMapEditState State;

    // The selection frame and its handles (tags 1..4: left-top, right-top, left-bottom, right-bottom).
    TSelectionFrame* ShapeSelect = nullptr;
    TSelectionHandle* Handle(int tag) const { return Handles_[tag - 1]; }
    // The text the frame is fitted to (mode 4); null when none or deleted.
    TText* FrameText() const;

    // The map popup menu and its items.
    QMenu* PopupMenu2 = nullptr;
    QAction* pmNewPoint = nullptr;
    QAction* pmPaste = nullptr;
    QAction* pmMove = nullptr;
    QAction* pmLoadFromFile = nullptr;
    QAction* pmParams = nullptr;
    QAction* pmSoundAll = nullptr;

    // Hooks to the parts of the map other windows own; each one left empty says it is not available.
    std::function<TMapClipboardView()> Clipboard;
    std::function<void()> PasteClick;
    std::function<void()> LoadFromFileClick;
    // The selection menu at a point of the canvas.
    std::function<void(QPoint)> PopupSelectionMenu;
    // Removes the map links and their selection.
    std::function<void()> ClearMapLinks;
    // Enter while a link's number editor is open: applies it and answers true.
    std::function<bool()> ApplyLinkNumber;
    // Yes/No questions titled "Внимание"; true for Yes. Tests answer them.
    std::function<bool(const QString&)> Ask;
    // The mouse cursor in canvas coordinates, and putting it there; tests may replace them.
    std::function<QPoint()> CursorPos;
    std::function<void(QPoint)> SetCursorPos;

    // The main window's key press (the window previews keys); true when a row before the held keys used it
    // up, so that it does not become the object press's held key. The key is read by its place on the
    // keyboard (PositionKey).
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void FormKeyUp(int key);
    // The part of the map's mouse press after the object press: Shift with MapMove starts a drag of the
    // object or caption under the press; true when the press ends here.
    bool StartDrag(std::int32_t x, std::int32_t y);
    // A press on the empty map: the popup menu, the rubber band, or dropping the selection.
    void EmptyMapMouseDown(Qt::MouseButton button, std::int32_t x, std::int32_t y);
    void FormMouseMove(std::int32_t x, std::int32_t y);
    void FormMouseUp();
    // Ends a resize of a text (the frame text is forgotten in every case).
    void EndResize();

    // Hit tests, first match in list order: the object of the current page whose picture / caption holds the
    // point; the text of the current page under the point; the text of a label.
    std::shared_ptr<TGraphPoint> ObjectAtPicture(std::int32_t x, std::int32_t y) const;
    std::shared_ptr<TGraphPoint> ObjectAtCaption(std::int32_t x, std::int32_t y) const;
    TText* TextAtPoint(std::int32_t x, std::int32_t y) const;
    // The first text of any page whose label holds the point (the link tool's target).
    TText* TextAtPointAnyPage(std::int32_t x, std::int32_t y) const;
    TText* TextOfLabel(const TMapLabel* label) const;

    // The selection.
    std::vector<std::shared_ptr<TGraphPoint>> SelectionList() const { return State.Selection(); }
    bool FrameVisible() const;
    TEditRect FrameRect() const;
    void ShowSelectionFrame(bool show);
    void PlaceSelectionHandles(bool show);
    int CollectFrameObjects();
    int SelectObjectsInFrame();
    TText* FrameCentreText() const;
    void SelectFrameText(TText* text);
    // Hides the frame and empties the selection.
    void DropSelection();
    // Empties the selection, leaving the frame.
    void ClearSelection() { State.SelectionList.clear(); }
    // The frame's bounds on the canvas, also while it is hidden.
    QRect Frame() const;
    // Places and shows the frame and selects the objects it covers; the count selected.
    int SelectFrame(const QRect& frame);
    // Takes a deleted object out of the selection.
    void ForgetObject(const TGraphPoint& object);

    // The frame's and the handles' mouse.
    void ShapeSelectMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    void ShapeSelectDragOver(QPoint screen);
    void ShapeSelectDragDrop();
    void ShapeSelectEndDrag();
    void ImageRBMouseDown(int tag);
    void ImageLTMouseMove(int tag, QPoint at);
    void ImageLTMouseUp();

    // The popup menu's "П&ереместить"; the Delete key's removal of the selection.
    void pmMoveClick();
    bool pmDeleteSelectedClick();
    // "Включить звук всех объектов": after the question and the settings password every object speaks.
    void pmSoundAllClick();
    // Shows PopupMenu2 at the canvas point with its items for the rights and the clipboard.
    void PopupMenu2Popup(std::int32_t x, std::int32_t y);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KeyboardMove(NavKey key);
    void StepCursorByKey(NavKey key, QPoint& cursor, std::int32_t& x, std::int32_t& y);
    void MoveObjectTo(TGraphPoint& object, std::int32_t x, std::int32_t y);
    void MoveSelectionBy(std::int32_t dx, std::int32_t dy);
    void SetFrameRect(const TEditRect& r);
    void FitFrameText();
    void TextFontKey(int key, Qt::KeyboardModifiers modifiers);
    void ReloadBackgroundIfChanged();
    void PlaceWindow(int key);
    void TakeNextCall();
    void StatusMessage(const std::string& text, int seconds);
    void Repaint();
    bool MoveCopiedItem(const TMapClipboardView& clipboard);

    TLiftMain& Main_;
    TSelectionHandle* Handles_[4] = {};
    QPointer<TMapLabel> FrameText_;
    // The frame's place while hidden widgets report no geometry changes.
    TEditRect Frame_;
    bool FrameShown_ = false;
};
