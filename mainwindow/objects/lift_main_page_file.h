#pragma once
// The main window's page-file commands "Сохранить карту &как ..." and "&Открыть карту ...": the current
// page written to, or read from, a page file ".lmp" the operator chooses.
#include <QString>

#include <string>

class TLiftMain;

// Writes the current page to a file the operator chooses; the page then names that file, status panel 0
// shows it and the map counts as modified. A failed write leaves the chosen file as it was, keeps the
// page's file name and says so. False when nothing was saved.
bool mSaveAsClick(TLiftMain& window);
// Loads a page file the operator chooses into the current page; refused with a message while objects lie
// on it. When the file cannot be loaded the page's previous file is loaded again. True when the chosen file
// was loaded.
bool mOpenClick(TLiftMain& window);

// Asks for a page file in the program folder (save: the preset name proposed), through the window's
// RunModal; the chosen name relative to the program folder, empty when cancelled.
std::string AskPageFile(TLiftMain& window, const QString& title, const std::string& preset, bool save);
