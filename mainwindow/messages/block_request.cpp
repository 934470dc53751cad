/*
 * Serves block requests by lending a polling line to a requester. Command 0 pauses the line's
 * polling and sets the ray, threshold and attempts; 2 sets the address; 3 and 4 run one exchange;
 * 1 gives the line back. Held_ records which requester holds each line, so only the holder can
 * send 1..4, and a command 0 for a held line fails. Pauses are released on command 1, when a
 * requester goes, and on destruction.
 */
#include "mainwindow/messages/block_request.h"

#include "devices/polling/threads_registry.h"

#include <vector>

namespace {

// The first word carries the command in its top byte and success in its low bit. For example, a
// successful command 3 gives 0x03000001.
BlockAnswer Answer(const BlockRequest& request, bool ok, std::uint32_t result = 0) {
    return BlockAnswer{static_cast<std::uint32_t>(request.Command) << 24 | (ok ? 1u : 0u), result};
}

class PollingLine : public IRequestLine {
public:
    explicit PollingLine(std::shared_ptr<ComThread> thread) : T_(std::move(thread)) {}
    bool NotPaused() const override { return T_->NotPaused(); }
    bool RequestPause(std::uint64_t borrower) override { return T_->RequestPause(borrower); }
    void ReleasePause(std::uint64_t borrower) override { T_->ReleasePause(borrower); }
    std::uint8_t SelectedLine() const override { return T_->Block.CurrentLine; }
    std::uint8_t CachedThreshold() const override { return T_->Block.Threshold; }
    std::uint8_t CachedAttempts() const override { return T_->Block.Attempts; }
    bool SelectRay(std::uint8_t line) override { return T_->Block.SelectRay(line); }
    bool SetThreshold(std::uint8_t value) override { return T_->Block.SetThreshold(value); }
    bool SetAttempts(std::uint8_t value) override { return T_->Block.SetAttempts(value); }
    void SetAddress(std::uint8_t address) override { T_->Block.Address = address; }
    std::optional<std::pair<std::uint8_t, std::uint8_t>> Exchange(bool z, std::uint8_t command,
                                                                  std::uint8_t parameter) override {
        // z selects ExchangeZ over Exchange. The answer bytes are read from the block only after a
        // successful exchange.
        LIFTBLOCK& b = T_->Block;
        b.RequestCommand = command;
        b.RequestParam = parameter;
        if (!(z ? b.ExchangeZ() : b.Exchange()))
            return std::nullopt;
        return std::make_pair(b.AnswerLow, b.AnswerHigh);
    }

private:
    std::shared_ptr<ComThread> T_;
};

class PollingLines : public IBlockRequestLines {
public:
    // Each call wraps the thread serving the ray in a new PollingLine; it returns null when no
    // thread serves that ray.
    std::shared_ptr<IRequestLine> Line(std::uint8_t line) override {
        std::shared_ptr<ComThread> thread = Threads.ShareByRay(line);
        return thread ? std::make_shared<PollingLine>(std::move(thread)) : nullptr;
    }
    // The voice window is not built: it never shows.
    bool VoiceWindowVisible() override { return false; }
};

} // namespace

// One instance for the process, built on first use.
IBlockRequestLines& PollingRequestLines() {
    static PollingLines lines;
    return lines;
}

TBlockRequestHandler::TBlockRequestHandler(IBlockRequestLines& lines) : Lines_(lines) {}

TBlockRequestHandler::~TBlockRequestHandler() {
    ReleaseAll();
}

void TBlockRequestHandler::ReleaseAll() {
    for (auto& [line, hold] : Held_)
        hold.Line->ReleasePause(Borrower(hold.Requester));
    Held_.clear();
}

BlockAnswer TBlockRequestHandler::Handle(std::uint32_t requester, const BlockRequest& r) {
    if (r.Command == 5)
        return Answer(r, Lines_.VoiceWindowVisible());
    // Commands above 5 are answered as succeeded without touching any line.
    if (r.Command > 5)
        return Answer(r, true);
    const auto held = Held_.find(r.Line);
    const bool mine = held != Held_.end() && held->second.Requester == requester;
    if (r.Command == 0) {
        std::shared_ptr<IRequestLine> line = Lines_.Line(r.Line);
        // Fails when no thread serves the ray, when any requester already holds the line, when its
        // polling is already paused, or when the pause is refused.
        if (!line || held != Held_.end() || !line->NotPaused() || !line->RequestPause(Borrower(requester)))
            return Answer(r, false);
        // On the ray already selected, only a threshold (B1) or attempts count (B0) that differs
        // from the cached value is written. A newly selected ray gets both. If the ray cannot be
        // selected, the pause just taken is released so that none is left behind.
        if (line->SelectedLine() == r.Line) {
            if (line->CachedThreshold() != r.B1)
                line->SetThreshold(r.B1);
            if (line->CachedAttempts() != r.B0)
                line->SetAttempts(r.B0);
        } else if (line->SelectRay(r.Line)) {
            line->SetThreshold(r.B1);
            line->SetAttempts(r.B0);
        } else {
            line->ReleasePause(Borrower(requester));
            return Answer(r, false);
        }
        Held_[r.Line] = Hold{requester, std::move(line)};
        return Answer(r, true);
    }
    // Commands 1..4 only from the requester that holds the line.
    if (!mine)
        return Answer(r, false);
    IRequestLine& line = *held->second.Line;
    switch (r.Command) {
    case 1:
        line.ReleasePause(Borrower(requester));
        Held_.erase(held);
        return Answer(r, true);
    case 2:
        line.SetAddress(r.B0);
        return Answer(r, true);
    default: {
        const auto data = line.Exchange(r.Command == 4, r.B1, r.B0);
        if (!data)
            return Answer(r, false);
        // The low answer byte becomes the high byte of the result. For example, AnswerLow 0x12 and
        // AnswerHigh 0x34 give 0x1234.
        return Answer(r, true, static_cast<std::uint32_t>(data->first) * 256 + data->second);
    }
    }
}

// Releases every line the requester still holds, advancing through the iterator that erase returns
// so erasing stays valid mid-loop.
void TBlockRequestHandler::RequesterGone(std::uint32_t requester) {
    for (auto it = Held_.begin(); it != Held_.end();) {
        if (it->second.Requester == requester) {
            it->second.Line->ReleasePause(Borrower(requester));
            it = Held_.erase(it);
        } else {
            ++it;
        }
    }
}
