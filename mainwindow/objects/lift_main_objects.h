#pragma once
// The main window's object commands: "&Создать новый объект" (the new-object dialog), "&Удалить",
// "Свойств&а" and "&Состояние". Plain functions of the main window for its menus; modal dialogs run
// through its RunModal.
#include "core/record/graph_point.h"
#include "mainwindow/menu/object_windows.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TLiftMain;

// Runs the new-object dialog and creates what was chosen at (x, y) on the current page; the new device
// object when one was made alone, else null. Nothing without [Setup] MapAdd.
std::shared_ptr<TGraphPoint> CreateNewObject(TLiftMain& window, std::int32_t x, std::int32_t y);

// The main menu's "&Создать новый объект": CreateNewObject at (16, 32).
void mAddClick(TLiftMain& window);

// Asks "Удалить объект?" and deletes the object through the one removal; true when it was deleted. Nothing
// without [Setup] MapDelete.
// ask(title, text) answers Yes; by default a message box run through the window's RunModal.
bool pmHideClick(TLiftMain& window, const std::shared_ptr<TGraphPoint>& object,
                 const std::function<bool(const QString&, const QString&)>& ask = {});

// The properties dialog for the object, modal; on OK the map is modified, the object's pictures, hint and
// caption are made again, the settings are marked for saving and the map repainted. True on OK.
bool pmPropClick(TLiftMain& window, const std::shared_ptr<TGraphPoint>& object);
// The object's state window by its kind: one held window of a sort shown again, or a new one each time, or
// the heat meters' modal window; nothing for kinds without one.
void pmStateClick(TLiftMain& window, const std::shared_ptr<TGraphPoint>& object);

// The object menu's "&Состояние", "Свойств&а" and "&Удалить" for the object; false for the windows of
// other commands, which this does not open.
bool OpenObjectCommand(TLiftMain& window, ObjectWindow which, const std::shared_ptr<TGraphPoint>& object);
