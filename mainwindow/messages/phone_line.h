#pragma once
// A line of the outside phone program as the main window reads it: its keyword, and what it does to the
// voice window (call state, status label, phone log line, hang-up) and the status text it leaves.
#include <string>
#include <string_view>
#include <vector>

struct PhoneLineEffect {
    int CallState = -1; // -1 unchanged; 0 idle, 1 talking, 3 ringing
    std::string VoiceStatus;
    std::string LogLine;
    std::string CallerName;    // RING: up to the first blank, at most 63 characters
    std::string CallerAddress; // RING: between "[" and "]", at most 63 characters
    bool HangUp = false;
    std::string StatusText;
};

PhoneLineEffect ParsePhoneLine(std::string_view line);

// Text of the phone program's ERROR n; empty outside 0..15.
std::string PhoneErrorText(int n);

// Button captions of the control program's message window from its caption text: the characters up to
// each comma form one caption, at most three; text after the last comma is not used.
std::vector<std::string> SplitButtonCaptions(std::string_view text);
