#pragma once
// Line requests of other programs of the same user (WM_BLOCK_REQUEST): take a line (0), give it back (1),
// set the device address (2), one 'X' or 'Z' exchange (3, 4), ask whether the voice window shows (5). Only
// the requester that took a line may address it, exchange on it or give it back; a requester that goes
// (disconnects or stays silent too long) gives back what it holds. GUI thread only.
#include "core/services/main_window_messages.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

// One line as a requester uses it: its polling thread's pause and its LIFTBLOCK.
class IRequestLine {
public:
    virtual ~IRequestLine() = default;
    virtual bool NotPaused() const = 0;
    // The pause taken and given back in the requester's name (borrower).
    virtual bool RequestPause(std::uint64_t borrower) = 0;
    virtual void ReleasePause(std::uint64_t borrower) = 0;
    // The line the block has selected, and what it last sent.
    virtual std::uint8_t SelectedLine() const = 0;
    virtual std::uint8_t CachedThreshold() const = 0;
    virtual std::uint8_t CachedAttempts() const = 0;
    virtual bool SelectRay(std::uint8_t line) = 0;
    virtual bool SetThreshold(std::uint8_t value) = 0;
    virtual bool SetAttempts(std::uint8_t value) = 0;
    virtual void SetAddress(std::uint8_t address) = 0;
    // One exchange with command and parameter; the answer's data (low, high) or none.
    virtual std::optional<std::pair<std::uint8_t, std::uint8_t>> Exchange(bool z, std::uint8_t command,
                                                                          std::uint8_t parameter) = 0;
};

// The lines and the voice window as the block request sees them.
class IBlockRequestLines {
public:
    virtual ~IBlockRequestLines() = default;
    // The line's polling thread, held while the request uses it; null when none serves it.
    virtual std::shared_ptr<IRequestLine> Line(std::uint8_t line) = 0;
    virtual bool VoiceWindowVisible() = 0;
};

// The real lines: the polling threads of Threads.
IBlockRequestLines& PollingRequestLines();

class TBlockRequestHandler {
public:
    explicit TBlockRequestHandler(IBlockRequestLines& lines);
    ~TBlockRequestHandler();

    BlockAnswer Handle(std::uint32_t requester, const BlockRequest& request);
    // The requester went: every line it holds is given back.
    void RequesterGone(std::uint32_t requester);
    // Every lent line given back (shut-down).
    void ReleaseAll();
    // Lines held now.
    std::size_t HeldLines() const { return Held_.size(); }

    // Borrower of the pause in a requester's name: apart from every record Id.
    static std::uint64_t Borrower(std::uint32_t requester) { return (1ull << 40) | requester; }

private:
    struct Hold {
        std::uint32_t Requester = 0;
        std::shared_ptr<IRequestLine> Line;
    };

    IBlockRequestLines& Lines_;
    std::map<std::uint8_t, Hold> Held_; // by line
};
