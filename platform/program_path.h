#pragma once
// The program folder and data file names relative to it.
#include <string>
#include <string_view>

// The program folder with a trailing "/": the current folder when first asked (at start).
const std::string& ProgramFolder();
// Tests: point the program folder elsewhere.
void SetProgramFolder(const std::string& folder);

// A data file name made full: "\" becomes "/", a relative name gets the program folder put in front.
// When the exact path does not exist, each component is matched without regard to letter case.
std::string MakeProgramPath(std::string_view name);

// Finds an existing path whose components match the given one without regard to letter case
// (Latin and Cyrillic). Returns the path unchanged when it exists or no match is found.
std::string ResolvePathCase(const std::string& path);

// True when a name taken from outside input is a plain relative path inside its folder:
// not empty, not absolute, no ".." component, no NUL.
bool IsSafeRelativePath(std::string_view name);
// True when a name is a single file name: safe and without any separator.
bool IsSafeFileName(std::string_view name);

// The path relative to the program folder when it lies inside it, else the path as it is.
std::string MakeRelativePath(const std::string& path);
