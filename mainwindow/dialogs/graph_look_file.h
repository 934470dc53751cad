#pragma once
// Graph look files (".gfc"): the look of a map graph in the section "Setup" of an INI file, so that one
// graph's look can be given to another. The data source, position, error colour and program name are not
// kept.
#include "core/map/map_graph.h"

#include <string>
#include <string_view>

// A value template that a graph can use: exactly one numeric conversion ("%%" aside).
bool IsGraphValueTemplate(std::string_view pattern);

// The name proposed for a graph's look file: its parameter name with every "." and ":" made "_".
std::string GraphLookFileName(std::string_view parName);

// Writes the file anew with the graph's look; false when it could not be written (an old file then stays
// as it was).
bool SaveGraphLook(const std::string& fileName, const TGraphFields& graph);

// Every key the file holds replaces the graph's value; a missing key, and a template that is not a value
// template, keep it. Min and Max are read as floats when the graph's data are floats after reading
// "Float". False when the file does not exist or could not be read.
bool LoadGraphLook(const std::string& fileName, TGraphFields& graph);
