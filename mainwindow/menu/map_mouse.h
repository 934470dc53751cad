#pragma once
// The main window's mouse and held keys on the map: finds the object under a press and hands it to the
// press rules, shows the object menu PopupMenu1 with the decided items, draws the relation lines over the
// map and runs the prompts of the press paths.
#include "mainwindow/answer/main_answer_host.h"
#include "mainwindow/menu/object_press.h"

#include <QMenu>
#include <QObject>
#include <QPointer>

#include <array>
#include <functional>

class QDialog;
class QWidget;
class TLiftMain;

class TMapMouse : public QObject, public IObjectPressHost {
    Q_OBJECT
public:
    explicit TMapMouse(TLiftMain& main);
    ~TMapMouse() override;

    // TLiftMain::FormMouseDown: the press at (x, y) of the map.
    void FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    // The first object of the current page under (x, y): its picture first, then its caption.
    std::shared_ptr<TGraphPoint> ObjectAt(int x, int y) const;

    TObjectPress Press;
    TMainAnswerHost AnswerHost;
    QMenu* PopupMenu1 = nullptr;
    QAction* Item(MenuItem item) const { return Items_[static_cast<int>(item)]; }
    // Runs the modal prompts; tests answer them.
    std::function<int(QDialog&)> RunModal;

    // IObjectPressHost.
    void PopupObjectMenu(const TObjectMenuState& menu, int x, int y) override;
    void ShowStatus(const std::string& text) override;
    void MarkMapModified() override;
    void RedrawObject(TGraphPoint& object) override;
    IAnswerHost& Answer() override { return AnswerHost; }
    std::optional<std::string> AskAddress(const TGraphPoint& object) override;
    std::optional<int> AskLoopNumber(const TGraphPoint& object, int count, int position) override;
    std::optional<std::uint8_t> ScanThreshold(const TGraphPoint& object) override;
    bool RunClickProgram(const std::shared_ptr<TGraphPoint>& object) override;
    bool ShowObjectVideo(const std::shared_ptr<TGraphPoint>& object) override;
    void PlayKeyClick() override;
    void PostMainCommand(const std::shared_ptr<TGraphPoint>& object, int code) override;
    void ShowRelationLines() override;
    void OpenWindow(ObjectWindow window, const std::shared_ptr<TGraphPoint>& object, int argument) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLiftMain& Main_;
    std::array<QAction*, MenuItemCount> Items_{};
    QPointer<QWidget> Lines_;
};
