#pragma once
// The standard pictures of each device kind as the picture manager shows them: how many, the title added
// to its caption and the state name of each picture; and the base name proposed when a kind's built-in
// pictures are saved as files.
#include <string>
#include <vector>

struct TPictureKindRow {
    int Kind = 255;
    int Count = 0;
    const char* Title = "";
    std::vector<const char*> Names; // picture n is the object's picture index n
};

// The rows in order, ending with a row of kind 255. Kind 15 has none (its sets are made with the editor).
const std::vector<TPictureKindRow>& PictureKindTable();
// The index of the kind's row, or -1.
int FindPictureKind(int kind);
// The kind's row, or null.
const TPictureKindRow* PictureKindRow(int kind);

// The proposed base name for the built-in pictures of kinds 0..23 ("Lift", "Temp", ...); empty otherwise.
std::string PictureExportName(int kind);
// "Bmp\" + the answer: the base of the exported files; empty when the answer is not a plain file name
// (empty, with a separator or "..").
std::string PictureExportBase(const std::string& answer);
// The exported file of picture h: base + "_" + h + ".bmp".
std::string PictureExportFile(const std::string& base, int h);
