#pragma once
// The main window's object commands: "&Создать новый объект" (the new-object dialog), "&Удалить",
// "Свойств&а" and "&Состояние". Plain functions of the main window for its menus.
#include "core/record/graph_point.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TLiftMain;

// Runs the new-object dialog and creates what was chosen at (x, y) on the current page; the new device
// object when one was made alone, else null. Nothing without [Setup] MapAdd.
std::shared_ptr<TGraphPoint> CreateNewObject(TLiftMain& window, std::int32_t x, std::int32_t y);

// Asks "Удалить объект?" and deletes the object through the one removal; true when it was deleted. Nothing
// without [Setup] MapDelete.
// ask(title, text) answers Yes; by default a message box.
bool pmHideClick(TLiftMain& window, const std::shared_ptr<TGraphPoint>& object,
                 const std::function<bool(const QString&, const QString&)>& ask = {});

// The properties dialog for the object (not built yet: nothing is changed); true on OK.
bool pmPropClick(TLiftMain& window, const std::shared_ptr<TGraphPoint>& object);
// The object's state window (not built yet).
void pmStateClick(TLiftMain& window, const std::shared_ptr<TGraphPoint>& object);
