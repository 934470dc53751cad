/*
 * Handles the mouse on the map's free texts. An event filter on each label routes presses, double
 * clicks, moves and releases through MouseEvent. A filter on the canvas ends the highlight when
 * the mouse moves over the map itself. Most handlers look the text up again through
 * Main_.TextOfLabel, so a label whose text is gone does nothing. Presses set MenuLabel,
 * DraggedLabel or LabelResizeTarget. Moves follow those, or highlight a text that has an action,
 * and a release ends both. The menu actions go through MenuText and look the text up again after
 * any prompt that runs the event loop.
 */
#include "mainwindow/texts/map_text_gestures.h"

#include "core/settings/settings.h"
#include "mainwindow/clipboard/map_clipboard.h"
#include "mainwindow/dialogs/text_label_dialog.h"
#include "mainwindow/editing/map_editing.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_text_label.h"
#include "mainwindow/texts/lift_main_text_actions.h"
#include "mainwindow/texts/widget_gestures.h"
#include "ui/dialogs/form_edit_text.h"

#include <QFontDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

namespace {

// The in-place editor opens 32 below the label's top-left corner and is at least 200 wide.
constexpr int EditTextTopGap = 32;
constexpr int EditTextMinWidth = 200;

} // namespace

// Actions points at the owned main-window host by default. If it is replaced, MainActions_ still
// keeps the default alive.
TMapTextGestures::TMapTextGestures(TLiftMain& main)
    : QObject(&main), Main_(main), MainActions_(std::make_unique<TLiftMainTextActions>(main)) {
    Actions = MainActions_.get();
    RunModal = [](QDialog& dialog) { return dialog.exec(); };
    // The chosen font replaces the given one only when the dialog is accepted, and the return says
    // which happened.
    FontDialog = [](QWidget* owner, QFont& font) {
        bool ok = false;
        const QFont chosen =
            QFontDialog::getFont(&ok, font, owner, QString(), QFontDialog::DontUseNativeDialog);
        if (ok)
            font = chosen;
        return ok;
    };
    AskYesNo = [this](const QString& title, const QString& text) {
        return AskYesNoQuestion(&Main_, title, text);
    };

    LabelPopupMenu = new QMenu(&main);
    LabelPopupMenu->setObjectName("LabelPopupMenu");
    pmLabelChange = LabelPopupMenu->addAction("&Свойства", this, [this] { pmLabelChangeClick(); });
    pmLabelFont = LabelPopupMenu->addAction("&Шрифт", this, [this] { pmLabelFontClick(); });
    pmLabelSize = LabelPopupMenu->addAction("Размер", this, [this] { pmLabelSizeClick(); });
    pmLabelCenter =
        LabelPopupMenu->addAction("Выравнивание по центру", this, [this] { pmLabelCenterClick(); });
    pmLabelDelete = LabelPopupMenu->addAction("&Удалить", this, [this] { pmLabelDeleteClick(); });
    pmTextCopy = LabelPopupMenu->addAction("&Копировать", this, [this] { pmTextCopyClick(); });

    // The map's own movement ends a highlight.
    main.Canvas()->setMouseTracking(true);
    main.Canvas()->installEventFilter(this);
}

TMapTextGestures::~TMapTextGestures() = default;

void TMapTextGestures::AttachMapText(TText& text) {
    TMapLabel* label = text.Label();
    if (!label)
        return;
    // Mouse tracking delivers moves without a held button, which the highlight needs.
    label->setMouseTracking(true);
    label->installEventFilter(this);
}

bool TMapTextGestures::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Main_.Canvas()) {
        if (event->type() == QEvent::MouseMove)
            MapMouseMove();
        // The canvas filter only observes; returning false lets the canvas still get every event.
        return false;
    }
    // Watched objects that are not labels keep their events.
    auto* label = qobject_cast<TMapLabel*>(watched);
    if (!label)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // MouseEvent returns true, so every mouse event on a label is consumed.
        return MouseEvent(label, *static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool TMapTextGestures::MouseEvent(TMapLabel* label, QMouseEvent& event) {
    const QPoint at = event.position().toPoint();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        LabelMouseDown(label, event.button(), event.modifiers(), at.x(), at.y());
        break;
    case QEvent::MouseButtonDblClick:
        LabelDblClick(label);
        break;
    case QEvent::MouseMove:
        // The grab point stays under the cursor. Example: grabbed at (10, 5) with the cursor at
        // map (110, 55), the label's corner goes to (100, 50).
        if (DraggedLabel == label) {
            // The label follows the cursor over the map.
            const QPoint onMap = label->mapToParent(at);
            label->move(onMap - LabelGrabPoint);
        } else {
            LabelMouseMove(label, at.x(), at.y());
        }
        break;
    case QEvent::MouseButtonRelease:
        // A drag ends with its drop on the map.
        EndResize();
        DraggedLabel = nullptr;
        break;
    default:
        break;
    }
    return true;
}

void TMapTextGestures::LabelMouseDown(TMapLabel* label, Qt::MouseButton button,
                                      Qt::KeyboardModifiers modifiers, int x, int y) {
    // A press on a label whose text is not listed is ignored.
    TText* text = Main_.TextOfLabel(label);
    if (!text)
        return;
    if (button == Qt::RightButton) {
        // Without MapEditPoint a right press does nothing, and MenuLabel keeps its old value.
        if (MapEditPoint.load()) {
            MenuLabel = label;
            LabelPopupMenu->popup(label->mapToGlobal(QPoint(x, y)));
        }
        return;
    }
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool ctrl = modifiers & Qt::ControlModifier;
    if (ctrl && MapEditPoint.load()) {
        // The highlight ends before the modal settings, and only an accepted dialog marks the map
        // modified.
        Unhover();
        if (RunSettings(*text) == QDialog::Accepted)
            Main_.MapModified = true;
        return;
    }
    if (shift && MapEditPoint.load()) {
        // A Shift press off the edges falls through to the move. With neither right, Shift still
        // stops the click action below.
        if (Resize.Start(*label, x, y)) {
            LabelResizeTarget = label;
            return;
        }
    }
    if (shift && MapMove.load()) {
        DraggedLabel = label;
        LabelGrabPoint = QPoint(x, y);
        label->raise();
        label->setCursor(Qt::SizeAllCursor);
    }
    if (shift || ctrl)
        return;
    // The click holds copies of the text's fields, so the action reads nothing from the text
    // itself.
    TTextClick click;
    click.Action = text->Action;
    click.ActionParam = text->ActionParam;
    click.Basic = text->GetBasic();
    click.VideoTag = text->GetVideoTag();
    click.Caption = label->Caption().toStdString();
    // The action may change the page or close the window: nothing of the label is used after it.
    if (Actions)
        RunTextAction(click, *Actions);
}

void TMapTextGestures::LabelMouseMove(TMapLabel* label, int x, int y) {
    // During a resize, every move over its label goes to the resize and skips the highlight.
    if (LabelResizeTarget == label) {
        if (Resize.Step(*label, x, y))
            Main_.MapModified = true;
        return;
    }
    TText* text = Main_.TextOfLabel(label);
    if (!text)
        return;
    // Only texts with an action highlight. Moving within the label already highlighted does not
    // select it again.
    if (text->Action != 0) {
        if (HoveredLabel != label) {
            Unhover();
            text->Select();
            HoveredLabel = label;
        }
    } else {
        Unhover();
    }
}

void TMapTextGestures::LabelDblClick(TMapLabel* label) {
    // Editing in place needs MapEditPoint and a listed text.
    if (!MapEditPoint.load() || !Main_.TextOfLabel(label))
        return;
    TFormEditText form(&Main_);
    const QPoint corner = label->mapToGlobal(QPoint(0, EditTextTopGap));
    // Example: a label 150 wide gets an editor 200 wide, and one 300 wide gets 300.
    form.setGeometry(corner.x(), corner.y(), std::max(label->width(), EditTextMinWidth), form.height());
    const QString caption = label->Caption();
    form.Edit->setText(caption);
    RunModal(form);
    // Only a changed caption is written back and marks the map modified.
    if (label && form.Edit->text() != caption) {
        label->SetCaption(form.Edit->text());
        Main_.MapModified = true;
    }
}

// DraggedLabel is not cleared here; MouseEvent clears it right after the release.
void TMapTextGestures::EndResize() {
    Resize.End(LabelResizeTarget);
    if (DraggedLabel)
        DraggedLabel->unsetCursor();
    LabelResizeTarget = nullptr;
}

void TMapTextGestures::MapMouseMove() {
    Unhover();
}

void TMapTextGestures::Unhover() {
    // Deselect runs only while the label still has its text, and the pointer is cleared either
    // way.
    if (HoveredLabel)
        if (TText* text = Main_.TextOfLabel(HoveredLabel))
            text->Deselect();
    HoveredLabel = nullptr;
}

TText* TMapTextGestures::MenuText() {
    // The menu opens with MapEditPoint; the editing lock may have taken it while the menu was open.
    if (!MapEditPoint.load())
        return nullptr;
    TText* text = Main_.TextOfLabel(MenuLabel);
    // A menu action on the highlighted label ends its highlight first.
    if (text && HoveredLabel == MenuLabel)
        Unhover();
    return text;
}

int TMapTextGestures::RunSettings(TText& text) {
    TLiftMainDialogHost host(Main_);
    TFormLabSetup form(&Main_, text, host);
    // MapChanged marks the map modified as it happens, and Applied repaints the canvas. The value
    // returned is the dialog's own result.
    connect(&form, &TFormLabSetup::MapChanged, this, [this] { Main_.MapModified = true; });
    connect(&form, &TFormLabSetup::Applied, Main_.Canvas(), [this] { Main_.Canvas()->update(); });
    return RunModal(form);
}

void TMapTextGestures::pmLabelChangeClick() {
    if (TText* text = MenuText())
        RunSettings(*text);
}

void TMapTextGestures::pmLabelFontClick() {
    TText* text = MenuText();
    if (!text || !text->Label())
        return;
    Unhover();
    QFont font = text->Label()->font();
    // The dialog runs the event loop: the text may be gone after it.
    if (!FontDialog(&Main_, font) || !Main_.TextOfLabel(MenuLabel))
        return;
    // The lookup just above confirmed that MenuLabel still has its text.
    TMapLabel* label = MenuLabel;
    label->SetChosenFont(font);
    Main_.MapModified = true;
}

void TMapTextGestures::pmLabelSizeClick() {
    TText* text = MenuText();
    // Main_.Editing() takes over the sizing through SelectFrameText.
    if (text && text->Label())
        Main_.Editing().SelectFrameText(text);
}

void TMapTextGestures::pmLabelCenterClick() {
    TText* text = MenuText();
    if (!text || !text->Label())
        return;
    TMapLabel* label = text->Label();
    // Centering turns auto size off, centers the label both ways and counts as a map change.
    label->SetAutoSize(false);
    label->SetAlignment(TMapLabel::AlignCenter);
    label->SetLayout(TMapLabel::LayoutCenter);
    Main_.MapModified = true;
}

void TMapTextGestures::pmLabelDeleteClick() {
    TText* text = MenuText();
    if (!text || !AskYesNo("Удаление текста", "Вы действительно хотите удалить текст?..."))
        return;
    // The question ran the event loop: the text may be gone.
    text = Main_.TextOfLabel(MenuLabel);
    if (!text)
        return;
    // HoveredLabel is dropped without Deselect because the text is about to be destroyed.
    if (HoveredLabel == MenuLabel)
        HoveredLabel = nullptr;
    // After this call the text pointer dangles, and nothing here uses it again.
    Main_.RemoveMapText(text);
    MenuLabel = nullptr;
}

void TMapTextGestures::pmTextCopyClick() {
    Main_.Clipboard().pmTextCopyClick(MenuLabel);
}
