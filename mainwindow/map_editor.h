#pragma once
// The outside map editor that turns a ".PDL" drawing into a bitmap of the map's size. Non-visual.
#include <string>
#include <vector>

// [Setup] "MapEditor" of "Lift.ini": the editor program, a path in the program folder or a full one.
inline constexpr const char* MapEditorKey = "MapEditor";
inline constexpr const char* DefaultMapEditor = "Tredo.exe";
// The temporary bitmap of a conversion, in the program folder.
inline constexpr const char* MapEditorBitmap = "tmp#.bmp";

// The editor's arguments: load the drawing, save the bitmap, convert with the height and width given.
std::vector<std::string> MapEditorArguments(const std::string& drawing, const std::string& bitmap, int height,
                                            int width);
// A ".PDL" drawing, the extension compared in capitals.
bool IsMapDrawing(const std::string& fileName);
