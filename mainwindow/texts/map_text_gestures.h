#pragma once
// The mouse on the map's free texts: a right press opens the text menu, Ctrl opens the settings, Shift
// resizes near the right and bottom edges or moves the text, a double click edits the caption in place, and
// a plain click runs the text's action. A text with an action is shown highlighted while the mouse is over
// it.
#include "mainwindow/texts/text_action.h"
#include "mainwindow/texts/widget_gestures.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QDialog;
class QFont;
class QMenu;
class QMouseEvent;
class QWidget;
class TLiftMain;
class TMapLabel;
class TText;

class TMapTextGestures : public QObject {
    Q_OBJECT

public:
    explicit TMapTextGestures(TLiftMain& main);
    ~TMapTextGestures() override;

    // Routes the label's mouse to the handlers below.
    void AttachMapText(TText& text);

    // x, y relative to the label.
    void LabelMouseDown(TMapLabel* label, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x,
                        int y);
    void LabelMouseMove(TMapLabel* label, int x, int y);
    void LabelDblClick(TMapLabel* label);
    // The end of a resize or of a drag.
    void EndResize();
    // The mouse moved over the map itself: a highlighted text is shown as it is.
    void MapMouseMove();

    // The text of MenuLabel, null when there is none or MapEditPoint is off; a highlighted text is shown as
    // it is first.
    TText* MenuText();
    void pmLabelChangeClick();
    void pmLabelFontClick();
    void pmLabelSizeClick();
    void pmLabelCenterClick();
    void pmLabelDeleteClick();
    void pmTextCopyClick();

    QPointer<TMapLabel> MenuLabel;
    QPointer<TMapLabel> DraggedLabel;
    QPoint LabelGrabPoint;
    QPointer<TMapLabel> LabelResizeTarget;
    // The label of the highlighted text.
    QPointer<TMapLabel> HoveredLabel;
    // The resize of LabelResizeTarget: its edge and ResizeAnchor.
    TWidgetResize Resize;

    QMenu* LabelPopupMenu = nullptr;
    QAction* pmLabelChange = nullptr;
    QAction* pmLabelFont = nullptr;
    QAction* pmLabelSize = nullptr;
    QAction* pmLabelCenter = nullptr;
    QAction* pmLabelDelete = nullptr;
    QAction* pmTextCopy = nullptr;

    // What a click runs; the main window's by default.
    ITextActionHost* Actions = nullptr;
    // Prompts; tests answer them. Dialogs run modally; the font dialog edits the font; a Yes/No question
    // (title, text).
    std::function<int(QDialog&)> RunModal;
    std::function<bool(QWidget*, QFont&)> FontDialog;
    std::function<bool(const QString&, const QString&)> AskYesNo;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Unhover();
    // The settings dialog of the text, modally; its result.
    int RunSettings(TText& text);
    bool MouseEvent(TMapLabel* label, QMouseEvent& event);

    TLiftMain& Main_;
    std::unique_ptr<ITextActionHost> MainActions_;
};
