#pragma once
// The day of the night rule: announcements that wait for the day.

// True when the local hour is 8 to 22 (08:00 to 22:59).
bool IsDaytime();
