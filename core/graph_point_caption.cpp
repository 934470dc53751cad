#include "core/graph_point.h"

// The caption rules by kind belong to the map drawing and are filled in with it; until then a record
// keeps the caption it has.
void TGraphPoint::UpdateCaption() {}
