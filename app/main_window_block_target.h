#pragma once
// Line requests of other programs handed to the main window (LiftMain) as WM_BLOCK_REQUEST, sent with a
// time limit, and the end of a requester as WM_BLOCK_REQUESTER_GONE. Before the main window is up and after
// it has gone every request fails.
#include "app/block_request_session.h"

class TMainWindowBlockTarget : public IBlockRequestTarget {
public:
    BlockAnswer Request(std::uint32_t requester, const BlockRequest& request,
                        std::chrono::milliseconds timeout) override;
    void RequesterGone(std::uint32_t requester) override;
};
