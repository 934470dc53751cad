// Builds: devices sits above core and sees its headers.
#include "core/record/graph_point.h"
