#pragma once
// Sound files queued by control programs ("@playfile"). The sound thread is not built yet: nothing is
// queued.
#include <string>

// Queues a wave file that exists, followed by a 200 ms pause; false when nothing was queued.
bool PlayWaveFile(const std::string& fileName);
