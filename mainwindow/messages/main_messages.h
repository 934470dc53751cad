#pragma once
// The main window's message map: every message of main_window_messages.h that the main window handles,
// routed to its handler, and the command codes of WM_MAIN_COMMAND. A message that names an object is
// dropped when the object is no longer valid; texts that come with a message are freed whatever happens.
// Runs on the GUI thread; what it does in the window goes through IMainWindowActions.
#include "core/services/main_window_messages.h"
#include "mainwindow/messages/main_window_actions.h"
#include "mainwindow/messages/status_rotation.h"
#include "platform/window_messages.h"

#include <functional>
#include <optional>

class TMainMessages {
public:
    explicit TMainMessages(IMainWindowActions& actions);

    // Handles a message of the main window; none when the number is not the main window's (the caller
    // passes it on to the default handling).
    std::optional<LRESULT> Dispatch(Message& message);
    void HandleMainCommand(WPARAM argument, LPARAM code, std::string* text = nullptr);
    void OnObjectStateMessage(WPARAM wParam, LPARAM lParam);
    void HandleIpTelEvent();
    void HandleProgramMessage(WPARAM argument, LPARAM code, std::string* text);

    // The block request, answered by whoever serves the lines; without one every request fails.
    std::function<BlockAnswer(std::uint32_t requester, const BlockRequest& request)> BlockRequestHandler;
    // A requester of block requests went; its lines are to be given back.
    std::function<void(std::uint32_t requester)> BlockRequesterGone;

    const TStatusRotation& Rotation() const { return Rotation_; }

    // Lamp colours, red in the low byte.
    static constexpr std::uint32_t Yellow = 0x00FFFF;
    static constexpr std::uint32_t Green = 0x00FF00;
    static constexpr std::uint32_t DarkGreen = 0x008000;
    static constexpr std::uint32_t Red = 0x0000FF;
    // Seconds a status message stays.
    static constexpr int StatusSeconds = 5;

private:
    void Lamp(int channel, std::uint32_t colour, std::optional<bool> rotation);

    IMainWindowActions& A_;
    TStatusRotation Rotation_;
};
