/*
 * Builds the command line for the outside map editor and recognises map drawings by their file
 * extension.
 */
#include "mainwindow/map_editor.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

std::vector<std::string> MapEditorArguments(const std::string& drawing, const std::string& bitmap, int height,
                                            int width) {
    return {"-L" + drawing,
            "-S" + bitmap,
            "-C",
            "-E",
            "-H" + std::to_string(height),
            "-W" + std::to_string(width)};
}

bool IsMapDrawing(const std::string& fileName) {
    std::string extension = std::filesystem::path(fileName).extension().string();
    // Upper-cased one byte at a time through unsigned char, so "a.pdl" and "a.Pdl" both match; a
    // name without an extension gives an empty string and false.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension == ".PDL";
}
