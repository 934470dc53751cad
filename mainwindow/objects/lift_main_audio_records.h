#pragma once
// The main window's "&Аудиозаписи...": the separate audio-archive program when its file is in the program
// folder, else the built-in window of recorded talks.

class TLiftMain;

// Starts the program named by [Setup] AudioArchive from the program folder without waiting for it; when
// it is missing or does not start, shows the built-in window modal. True when the program was started.
bool mAudioRecClick(TLiftMain& window);
