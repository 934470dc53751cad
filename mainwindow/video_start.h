#pragma once
// Video windows for objects with cameras: at program start for every object whose tag asks for it, and
// on a security trip for the tripped object. Reads the object's video tag and asks the video service for
// the windows. Non-visual.
#include "core/record/point_list.h"
#include "mainwindow/startup/seam_services.h"

#include <string>
#include <vector>

// The integer after the key ("CamId=" and the like) in the tag; -1 when the key is absent or no number
// follows it.
int VideoTagInt(const std::string& tag, const std::string& key);
// The camera numbers after the key, joined by "+"; empty when the key is absent or names no camera.
std::vector<int> VideoTagCameras(const std::string& tag, const std::string& key);

// Opens a window named "FormVideoStart<n>" (n from 1) for every valid object of the list whose tag has
// "As=" above 0 and a usable server; returns the number of windows asked for.
int StartVideoForObjects(const GraphPointList& list, IVideoService& video);

// The trip video of an object: nothing during the first 15 seconds after start (the start-up mute at 16
// or more), without a tag or with "Alr=" not above 0. The previous trip window is closed first.
bool StartObjectVideo(const TGraphPoint& object, IVideoService& video, int startupMuteCounter);
