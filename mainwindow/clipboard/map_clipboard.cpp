/*
 * Holds one kind of copied entry at a time: each copy action first calls ClearClipboard, which
 * also drops the selection. Paste takes the first thing present, in the order selection, object,
 * graph, text and plug-in object. It puts the copy at PopupPoint on the current page and marks the
 * map modified on success. Fragments are saved from the selection frame to a file chosen through
 * AskFragmentFile and inserted with ImportMap. The constructor installs dialog versions of the
 * prompt callbacks, which tests may replace, and builds the selection menu.
 */
#include "mainwindow/clipboard/map_clipboard.h"

#include "core/map/map_page.h"
#include "core/map/map_paste.h"
#include "core/plugins/plugins.h"
#include "core/record/point_list.h"
#include "core/settings/settings.h"
#include "mainwindow/editing/map_editing.h"
#include "mainwindow/lift_main.h"
#include "mainwindow/lift_main_actions.h"
#include "mainwindow/map_canvas.h"
#include "mainwindow/map_graph.h"
#include "mainwindow/map_text_label.h"
#include "mainwindow/objects/object_deletion.h"
#include "mainwindow/texts/widget_gestures.h"
#include "platform/program_path.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

namespace {

const QString Attention = "Внимание";
const QString FragmentFilter = "Карта лифтов (*.lmp)";

} // namespace

TMapClipboard::TMapClipboard(TLiftMain& main) : QObject(&main), Main_(main) {
    AskYesNo = [this](const QString& title, const QString& text) {
        return AskYesNoQuestion(&Main_, title, text);
    };
    AskFragmentFile = [this](bool save) {
        QFileDialog dialog(&Main_, save ? "Сохранить карту" : "Открыть карту",
                           QString::fromStdString(ProgramFolder()), FragmentFilter);
        dialog.setDefaultSuffix("lmp");
        if (save) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        // An empty string stands for cancel or no file, and the callers return early on it.
        if (Main_.RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::string();
        return dialog.selectedFiles().first().toStdString();
    };
    ShowInfo = [this](const QString& title, const QString& text) {
        QMessageBox::information(&Main_, title, text);
    };

    PopupMenu3 = new QMenu(&main);
    PopupMenu3->setObjectName("PopupMenu3");
    pm3Copy = PopupMenu3->addAction("&Копировать", this, [this] { pm3CopyClick(); });
    pmSaveToFile = PopupMenu3->addAction("Сохранить в файл...", this, [this] { pmSaveToFileClick(); });
    pmDeleteSelected = PopupMenu3->addAction("Удалить", this, [this] { pmDeleteSelectedClick(); });
    // The delete action's enabled state is recomputed every time the menu is about to show.
    connect(PopupMenu3, &QMenu::aboutToShow, this, [this] { PopupMenu3Popup(); });
}

bool TMapClipboard::HoldsSomething() const {
    // A selection counts as something to paste even when no single entry is held.
    return !CopiedObject.expired() || CopiedGraph || CopiedText || CopiedPlugin ||
           !Main_.Editing().SelectionList().empty();
}

void TMapClipboard::ClearClipboard() {
    CopiedText = nullptr;
    CopiedGraph = nullptr;
    CopiedPlugin = nullptr;
    CopiedObject.reset();
    // The selection is cleared as well, so copying a single entry drops any selection.
    Main_.Editing().ClearSelection();
}

void TMapClipboard::pmCopyClick(const std::shared_ptr<TGraphPoint>& menuObject) {
    ClearClipboard();
    Main_.Editing().ShowSelectionFrame(false);
    CopiedObject = menuObject;
}

void TMapClipboard::pmTextCopyClick(QObject* menuLabel) {
    ClearClipboard();
    Main_.Editing().ShowSelectionFrame(false);
    // The label is kept only when TextOfLabel finds a text for it; qobject_cast yields null for
    // anything that is not a TMapLabel.
    if (Main_.TextOfLabel(menuLabel))
        CopiedText = qobject_cast<TMapLabel*>(menuLabel);
}

void TMapClipboard::pmGrCopyClick(TGraph* menuGraph) {
    ClearClipboard();
    Main_.Editing().ShowSelectionFrame(false);
    CopiedGraph = menuGraph;
}

void TMapClipboard::pmPlugCopyClick(TPluginObject* menuPlugin) {
    ClearClipboard();
    Main_.Editing().ShowSelectionFrame(false);
    CopiedPlugin = menuPlugin;
    // When PlugObjCopy fails, nothing stays copied.
    if (menuPlugin && !PlugObjCopy(menuPlugin))
        CopiedPlugin = nullptr;
}

void TMapClipboard::pm3CopyClick() {
    ClearClipboard();
    // The clipboard is cleared first, so the selection is rebuilt from the frame alone. The status
    // message shows how many objects were collected.
    const int count = Main_.Editing().CollectFrameObjects();
    Main_.RunTime().Actions.ShowStatusMessage("Скопировано объектов: " + std::to_string(count), 10);
}

void TMapClipboard::pmPasteClick() {
    // The editing lock may have taken the right while the menu was open.
    if (!MapCopy)
        return;
    bool pasted = false;
    // A selection takes priority over any entry, and only one kind is pasted per click.
    if (!Main_.Editing().SelectionList().empty())
        pasted = PasteSelection();
    else if (!CopiedObject.expired())
        pasted = PasteObject();
    else if (CopiedGraph)
        pasted = PasteGraph();
    else if (CopiedText)
        pasted = PasteText();
    else if (CopiedPlugin)
        pasted = PastePlugin();
    if (pasted)
        Main_.MapModified = true;
}

bool TMapClipboard::PasteSelection() {
    TMapEditing& selection = Main_.Editing();
    const QRect frame = selection.Frame();
    const TMapCanvas& canvas = *Main_.Canvas();
    // The offset moves the frame's top-left corner to the menu point: a frame at (100, 50) with
    // the menu at (300, 200) shifts everything by (200, 150). The canvas size is also passed in.
    const auto pasted =
        ::PasteSelection(selection.SelectionList(), PopupPoint.x() - frame.left(),
                         PopupPoint.y() - frame.top(), {canvas.width(), canvas.height()},
                         Main_.CurrentPageIndex(), [this](TGraphPoint& p) { Main_.UpdateHint(p); });
    Repaint();
    return !pasted.empty();
}

bool TMapClipboard::PasteObject() {
    // CopyLinked is read at paste time, not at copy time.
    const auto pasted =
        ::PasteObject(CopiedObject.lock(), PopupPoint.x(), PopupPoint.y(), Main_.CurrentPageIndex(),
                      CopyLinked.load(), [this](TGraphPoint& p) { Main_.UpdateHint(p); });
    if (pasted.empty())
        return false;
    Repaint();
    return true;
}

bool TMapClipboard::PasteGraph() {
    std::unique_ptr<TGraph> graph = Main_.CopyGraph(CopiedGraph);
    if (!graph)
        return false;
    // The copy keeps the original's fields except its position and page.
    TGraphFields fields = graph->Fields();
    fields.Left = PopupPoint.x();
    fields.Top = PopupPoint.y();
    fields.MapIndex = Main_.CurrentPageIndex();
    graph->SetFields(fields);
    Main_.AttachGraph(std::move(graph));
    return true;
}

bool TMapClipboard::PasteText() {
    std::unique_ptr<TText> text = Main_.CopyMapText(CopiedText);
    if (!text)
        return false;
    text->Label()->move(PopupPoint);
    text->MapIndex = Main_.CurrentPageIndex();
    Main_.AttachMapText(std::move(text));
    return true;
}

bool TMapClipboard::PastePlugin() {
    std::string pluginName;
    // The name is found only while CopiedPlugin is still one of the map's plug-in objects;
    // otherwise it stays empty.
    Main_.ForEachPluginObject([&](TPluginObject& object) {
        if (&object == CopiedPlugin && object.Plugin())
            pluginName = object.Plugin()->Name();
    });
    const int plugin = Plugins.IndexOf(pluginName);
    if (plugin < 0)
        return false;
    const std::int32_t page = Main_.CurrentPageIndex();
    std::unique_ptr<TPluginObject> object = Main_.CreatePluginObject(plugin, 0, 0, page);
    if (!object)
        return false;
    PlugObjPaste(object.get());
    // The position is set after PlugObjPaste, so the object ends up at the menu point rather than
    // at the 0, 0 it was created at.
    object->Object()->Left = PopupPoint.x();
    object->Object()->Top = PopupPoint.y();
    object->Object()->MapIndex = page;
    Main_.AddPluginObject(std::move(object));
    return true;
}

void TMapClipboard::pmDeleteSelectedClick() {
    Main_.Editing().pmDeleteSelectedClick();
}

void TMapClipboard::pmSaveToFileClick() {
    if (Main_.Editing().SelectionList().empty())
        return;
    const std::string name = AskFragmentFile(true);
    if (name.empty())
        return;
    const QRect frame = Main_.Editing().Frame();
    // The fragment replaces the file whole; a failed write leaves the old file.
    if (!SaveSelection(Main_, name, frame.left(), frame.top())) {
        Main_.ShowMessage(Attention, "Не удается сохранить фрагмент карты...");
        return;
    }
    ShowInfo(QString::fromStdString(name), "Фрагмент карты сохранен...");
}

void TMapClipboard::pmLoadFromFileClick() {
    if (!MapAdd)
        return;
    const std::string name = AskFragmentFile(false);
    if (name.empty())
        return;
    const std::size_t before = PointList.Count();
    // Insertion counts as failed when ImportMap returns false or when the point list did not grow.
    if (!ImportMap(Main_, name, Main_.CurrentPageIndex(), Main_.Handle(), PopupPoint.x(), PopupPoint.y()) ||
        PointList.Count() == before) {
        Main_.ShowMessage(Attention, "Не удается вставить фрагмент карты...");
        return;
    }
    Repaint();
    Main_.MapModified = true;
}

void TMapClipboard::ForgetObject(const TGraphPoint& object) {
    // Addresses are compared; an expired reference locks to null and never matches a live object.
    if (CopiedObject.lock().get() == &object)
        CopiedObject.reset();
}

void TMapClipboard::ForgetGraph(const TGraph* graph) {
    if (CopiedGraph == graph)
        CopiedGraph = nullptr;
}

void TMapClipboard::ForgetPlugin(const TPluginObject* object) {
    if (CopiedPlugin == object)
        CopiedPlugin = nullptr;
}

void TMapClipboard::PopupMenu3Popup() {
    // Delete needs both a selection and the MapDelete right.
    pmDeleteSelected->setEnabled(!Main_.Editing().SelectionList().empty() && MapDelete.load());
}

void TMapClipboard::Repaint() {
    // update only schedules a repaint of the canvas.
    Main_.Canvas()->update();
}
