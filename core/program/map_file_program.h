#pragma once
// The map set's control program runs while this is set; the map reader sets it from [Setup] ProgEnable
// and the polling thread of channel 0 reads it.
#include <atomic>

extern std::atomic<bool> ProgEnable;
