/*
 * Forwards each request to the main window as WM_BLOCK_REQUEST, waiting at most the given time,
 * and posts WM_BLOCK_REQUESTER_GONE when a session ends.
 */
#include "app/main_window_block_target.h"

#include "core/services/main_window_services.h"
#include "platform/window_messages.h"

BlockAnswer TMainWindowBlockTarget::Request(std::uint32_t requester, const BlockRequest& request,
                                            std::chrono::milliseconds timeout) {
    const auto result = SendMessageTimeout(LiftMain.load(), WM_BLOCK_REQUEST, requester,
                                           static_cast<LPARAM>(request.ToParam()), timeout);
    // No answer in time, or no main window: nothing was done.
    if (!result || *result == 0)
        return FailedBlockAnswer(request);
    // Only a present, nonzero result reaches FromResult; zero is treated like no answer.
    return BlockAnswer::FromResult(*result);
}

void TMainWindowBlockTarget::RequesterGone(std::uint32_t requester) {
    PostMessage(LiftMain.load(), WM_BLOCK_REQUESTER_GONE, requester, 0);
}
