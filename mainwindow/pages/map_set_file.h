#pragma once
// The map set file (".lms"): an INI file naming the page files of a multi-page map, each page's name, the
// map's control program and the page that was current.
#include "platform/program_path.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TMapSetPage {
    std::string FileName;
    std::optional<std::string> UserName; // none when the section has no UserName
};

struct TMapSet {
    std::string ProgramFileName;
    bool ProgEnable = false;
    std::vector<TMapSetPage> Pages; // [Map1], [Map2], ... up to the first missing number
    std::int32_t MapCurrent = 0;
};

// Replaces the file whole ([Program], [Map1..n], [Setup]); false when it could not be written, or when the
// program's or a page's file name would not read back as it is (a line break, a character Windows-1251 has
// no form for, a trailing blank), the old file then being left as it was.
bool WriteMapSet(const std::string& fileName, const TMapSet& set);
// None when the file does not exist or cannot be read.
std::optional<TMapSet> ReadMapSet(const std::string& fileName);
