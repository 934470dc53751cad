#pragma once
// The map clipboard inside the program: one copied object, graph, text or plug-in object, or the
// selection; paste at the point where the map menu was opened, delete of the selection, and map fragments
// (the selected objects in a page file of their own, inserted later at any point).
//
// What is copied is held by weak reference, guarded pointer or checked pointer: pasting after the original
// was deleted pastes nothing.
#include "core/record/graph_point.h"

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QMenu;
class TGraph;
class TLiftMain;
class TMapLabel;
class TPluginObject;

class TMapClipboard : public QObject {
    Q_OBJECT

public:
    explicit TMapClipboard(TLiftMain& main);

    std::weak_ptr<TGraphPoint> CopiedObject;
    QPointer<TGraph> CopiedGraph;
    // The label of the copied text.
    QPointer<TMapLabel> CopiedText;
    // Compared with the map's plug-in objects before use, never dereferenced on its own.
    const TPluginObject* CopiedPlugin = nullptr;

    // Something to paste: a copied entry or a selection.
    bool HoldsSomething() const;
    void ClearClipboard();

    // "&Копировать" of the object, text, graph and plug-in menus, and of the selection menu.
    void pmCopyClick(const std::shared_ptr<TGraphPoint>& menuObject);
    void pmTextCopyClick(QObject* menuLabel);
    void pmGrCopyClick(TGraph* menuGraph);
    void pmPlugCopyClick(TPluginObject* menuPlugin);
    void pm3CopyClick();

    // The map menu's "&Вставить" and "Вставить из файла..." at PopupPoint.
    void pmPasteClick();
    void pmLoadFromFileClick();
    // The selection menu's "Удалить" and "Сохранить в файл...".
    void pmDeleteSelectedClick();
    void pmSaveToFileClick();

    // A deleted object, graph or plug-in object leaves the clipboard.
    void ForgetObject(const TGraphPoint& object);
    void ForgetGraph(const TGraph* graph);
    void ForgetPlugin(const TPluginObject* object);

    void PopupMenu3Popup();

    // Where the map menu was opened; target of paste and insert.
    QPoint PopupPoint;
    // The selection menu, opened on the selection frame.
    QMenu* PopupMenu3 = nullptr;
    QAction* pm3Copy = nullptr;
    QAction* pmSaveToFile = nullptr;
    QAction* pmDeleteSelected = nullptr;

    // Prompts; tests answer them. A Yes/No question (title, text); a fragment file to save to or to open
    // (empty when cancelled); a message with OK (title, text).
    std::function<bool(const QString&, const QString&)> AskYesNo;
    std::function<std::string(bool save)> AskFragmentFile;
    std::function<void(const QString&, const QString&)> ShowInfo;

private:
    bool PasteSelection();
    bool PasteObject();
    bool PasteGraph();
    bool PasteText();
    bool PastePlugin();
    void Repaint();

    TLiftMain& Main_;
};
