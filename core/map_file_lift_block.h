#pragma once
// The keys of a lift block (kind 0) inside its OBJECT section.
#include "core/graph_point.h"
#include "core/map_file_keys.h"

// Writes each key under its condition on the record's Attrib.
void WriteLiftBlockKeys(MapSectionWriter& out, const TGraphPoint& record);
// Reads the keys that the writer wrote for the Attrib already read into the record.
void ReadLiftBlockKeys(MapSectionReader& in, TGraphPoint& record);
