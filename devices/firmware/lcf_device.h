#pragma once
// Reading a lift block's controller settings over its line into an LCFDATA record.
#include "devices/firmware/lcf_file.h"
#include "devices/firmware/lcf_line_access.h"

#include <memory>

class TGraphPoint;

// Refused (false) unless the device is a valid kind-0 block, switched on, with a link, and its line can be
// taken. Reads the link controller's values, and the lift controller's when one is fitted (Attrib bit 3).
// A failing read leaves the fields read so far and gives false; the line is always given back.
bool LcfReadFromDevice(LCFDATA& record, const std::shared_ptr<TGraphPoint>& device, PointLineAccess& line);
