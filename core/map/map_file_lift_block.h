#pragma once
// The keys of a lift block (kind 0) inside its OBJECT section.
#include "core/map/map_file_keys.h"
#include "core/record/graph_point.h"

// Writes each key under its condition on the record's Attrib.
void WriteLiftBlockKeys(MapSectionWriter& out, const TGraphPoint& record);
// Reads the keys that the writer wrote for the Attrib already read into the record.
void ReadLiftBlockKeys(MapSectionReader& in, TGraphPoint& record);
