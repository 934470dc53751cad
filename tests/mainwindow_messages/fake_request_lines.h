/*
 * Lets block-request tests run with no hardware. The handler looks a line up through FakeLines,
 * which returns null for any number absent from its map, and the Voice flag answers the
 * voice-window query. A FakeLine takes one pause at a time for the borrower that asked first, and
 * only that borrower can end it. SelectFails and ExchangeFails let a test force those calls to
 * fail after they are logged, so tests can compare Log against the exact command sequence.
 */
#pragma once
// Lines for block requests without polling threads: a pause with its holder, the selected line with its
// cached threshold and attempts, and every command sent, as text.
#include "mainwindow/messages/block_request.h"

#include <map>
#include <string>
#include <vector>

class FakeLine : public IRequestLine {
public:
    bool Paused = false;
    std::uint64_t Holder = 0;
    bool SelectFails = false;
    bool ExchangeFails = false;
    // Starting at 0xFF makes any requested line, threshold or attempts value differ from the
    // cached one; tests set these fields equal to the request to check that unchanged values are
    // skipped.
    std::uint8_t Selected = 0xFF, Threshold = 0xFF, Attempts = 0xFF, Address = 0;
    std::vector<std::string> Log;

    bool NotPaused() const override { return !Paused; }
    // A second request fails while paused, even from the current holder.
    bool RequestPause(std::uint64_t borrower) override {
        if (Paused)
            return false;
        Paused = true;
        Holder = borrower;
        return true;
    }
    // A release from anyone but the holder is ignored, so another requester cannot free the line.
    void ReleasePause(std::uint64_t borrower) override {
        if (Paused && borrower == Holder)
            Paused = false;
    }
    std::uint8_t SelectedLine() const override { return Selected; }
    std::uint8_t CachedThreshold() const override { return Threshold; }
    std::uint8_t CachedAttempts() const override { return Attempts; }
    // The command is logged before the failure check, so a failed select still appears in Log
    // while Selected keeps its old value.
    bool SelectRay(std::uint8_t line) override {
        Log.push_back("select " + std::to_string(line));
        if (SelectFails)
            return false;
        Selected = line;
        return true;
    }
    bool SetThreshold(std::uint8_t v) override {
        Log.push_back("threshold " + std::to_string(v));
        Threshold = v;
        return true;
    }
    bool SetAttempts(std::uint8_t v) override {
        Log.push_back("attempts " + std::to_string(v));
        Attempts = v;
        return true;
    }
    // The address is not logged by itself; it shows up as the first number of the next exchange
    // line.
    void SetAddress(std::uint8_t a) override { Address = a; }
    // The log line holds Z or X by z, then the address last set, then c and p; address 17 with z,
    // 9 and 2 gives "Z 17 9 2". On success the bytes 0x12 and 0x34 come back, which the handler
    // test reads as LParam 0x1234.
    std::optional<std::pair<std::uint8_t, std::uint8_t>> Exchange(bool z, std::uint8_t c,
                                                                  std::uint8_t p) override {
        Log.push_back(std::string(z ? "Z " : "X ") + std::to_string(Address) + " " + std::to_string(c) + " " +
                      std::to_string(p));
        if (ExchangeFails)
            return std::nullopt;
        return std::make_pair(std::uint8_t{0x12}, std::uint8_t{0x34});
    }
};

class FakeLines : public IBlockRequestLines {
public:
    std::map<std::uint8_t, std::shared_ptr<FakeLine>> Lines;
    bool Voice = false;
    // A missing line yields null, which the refusal test treats as no thread serving that line.
    std::shared_ptr<IRequestLine> Line(std::uint8_t line) override {
        const auto it = Lines.find(line);
        return it == Lines.end() ? nullptr : it->second;
    }
    bool VoiceWindowVisible() override { return Voice; }
};
