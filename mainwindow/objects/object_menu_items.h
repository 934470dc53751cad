#pragma once
// The main menu's items of the object, page-file and audio-records commands: "&Создать новый объект"
// (open with [Setup] MapAdd), "Сохранить карту &как ..." and "&Открыть карту ..." (open while the map may
// be edited or moved), "&Аудиозаписи...".
class QMenu;
class TLiftMain;

void AddObjectCommandItems(TLiftMain& window, QMenu& menu);
