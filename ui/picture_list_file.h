#pragma once
// Picture-set files (".iml"): the format lives with the non-visual code.
#include "core/pictures/picture_set_file.h"
