/*
 * Opens camera windows from an object's video tag, a text of key=value entries. Both entry points
 * read the tag with VideoTagInt and VideoTagCameras, check the server with UsableServer and fill a
 * CameraWindowRequest for the video service. StartVideoForObjects does this for every listed
 * object and uses the second camera and size keys for lift blocks. StartObjectVideo does it for
 * one tripped object and closes the previous trip window first.
 */
#include "mainwindow/video_start.h"

#include "core/record/device_kinds.h"

#include <algorithm>
#include <cctype>

namespace {

// The position just after the key, or npos.
std::size_t ValueStart(const std::string& tag, const std::string& key) {
    // The first occurrence of the key anywhere in the tag counts.
    const std::size_t at = tag.find(key);
    return at == std::string::npos ? at : at + key.size();
}

// The server of the tag when it is found, enabled and shown in our own windows.
int UsableServer(const std::string& tag, IVideoService& video) {
    const int server = video.FindServerByTag(tag);
    VideoServerInfo info;
    // A server with VideoType 1 is refused, as is a missing or disabled one.
    if (server < 0 || !video.GetServer(server, info) || !info.Enabled || info.VideoType == 1)
        return -1;
    return server;
}

} // namespace

int VideoTagInt(const std::string& tag, const std::string& key) {
    std::size_t at = ValueStart(tag, key);
    if (at == std::string::npos)
        return -1;
    // A "-" counts only when a digit follows it, so both "As=-" and "As=" give -1.
    const bool negative = at < tag.size() && tag[at] == '-';
    if (negative)
        ++at;
    if (at >= tag.size() || !std::isdigit(static_cast<unsigned char>(tag[at])))
        return -1;
    long value = 0;
    // Reading stops once the value reaches 100000000 and leaves any further digits unread. This
    // cap keeps the cast to int in range.
    while (at < tag.size() && std::isdigit(static_cast<unsigned char>(tag[at])) && value < 100000000)
        value = value * 10 + (tag[at++] - '0');
    return static_cast<int>(negative ? -value : value);
}

std::vector<int> VideoTagCameras(const std::string& tag, const std::string& key) {
    std::vector<int> cameras;
    std::size_t at = ValueStart(tag, key);
    if (at == std::string::npos)
        return cameras;
    // Example: "CamId=3+17+0+5" gives {3, 17, 5}. The 0 is dropped, and a "+" with no digit after
    // it ends the list.
    while (at < tag.size() && std::isdigit(static_cast<unsigned char>(tag[at]))) {
        int camera = 0;
        while (at < tag.size() && std::isdigit(static_cast<unsigned char>(tag[at])) && camera < 100000)
            camera = camera * 10 + (tag[at++] - '0');
        if (camera > 0)
            cameras.push_back(camera);
        if (at >= tag.size() || tag[at] != '+')
            break;
        ++at;
    }
    return cameras;
}

int StartVideoForObjects(const GraphPointList& list, IVideoService& video) {
    int opened = 0;
    for (const auto& object : list.Snapshot()) {
        if (!object || object->Magic == 0)
            continue;
        const std::optional<std::string> tag = object->GetVideoTag();
        if (!tag || tag->empty() || VideoTagInt(*tag, "As=") <= 0)
            continue;
        const int server = UsableServer(*tag, video);
        if (server < 0)
            continue;
        const bool lift = object->Type == KindLiftBlock;
        CameraWindowRequest request;
        request.Cameras = VideoTagCameras(*tag, lift ? "CamId2=" : "CamId=");
        if (request.Cameras.empty())
            continue;
        // A missing or negative size or timeout becomes 0.
        request.Size = std::max(0, VideoTagInt(*tag, lift ? "Size2=" : "Size="));
        request.AutoCloseSeconds = std::max(0, VideoTagInt(*tag, "To="));
        request.Server = server;
        request.Caption = object->GetName();
        // The counter rises before the name is built, so names start at FormVideoStart1. It counts
        // requests sent, whatever OpenCameraWindow returns.
        request.WindowName = "FormVideoStart" + std::to_string(++opened);
        video.OpenCameraWindow(request);
    }
    return opened;
}

bool StartObjectVideo(const TGraphPoint& object, IVideoService& video, int startupMuteCounter) {
    if (startupMuteCounter >= 16)
        return false;
    const std::optional<std::string> tag = object.GetVideoTag();
    if (!tag || tag->empty() || VideoTagInt(*tag, "Alr=") <= 0)
        return false;
    const int server = UsableServer(*tag, video);
    if (server < 0)
        return false;
    CameraWindowRequest request;
    request.Cameras = VideoTagCameras(*tag, "CamId=");
    if (request.Cameras.empty())
        return false;
    request.Size = std::max(0, VideoTagInt(*tag, "Size="));
    request.AutoCloseSeconds = std::max(0, VideoTagInt(*tag, "To="));
    request.Server = server;
    request.Caption = object.GetName();
    // The previous trip window is closed only after every check has passed, just before the new
    // window opens.
    video.CloseTripWindow();
    return video.OpenCameraWindow(request);
}
