#pragma once
// Line configuration file "Cmv.ini": one section "CMV" + n per line controller, numbered from 0 without
// gaps; reading stops at the first missing number.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Voice-switching values of a gateway line; text form "%d %d %d" (threshold, signal, silence).
struct SDPPARAMS {
    std::int32_t Threshold = 0; // only the low byte is kept in the file
    std::int32_t Signal = 0;
    std::int32_t Silence = 0;
    bool Use = false;
};

std::string SdpToText(const SDPPARAMS& values);
// Reads up to three blank-separated numbers; a value that is not reached within the first 32 characters
// (or before the text ends) stays as it was.
void SdpFromText(SDPPARAMS& values, std::string_view text);

// One line controller as kept in its section.
struct CMVINFO {
    static constexpr std::size_t NameSize = 32;        // 31 characters kept
    static constexpr std::size_t LuchNumbersSize = 64; // 63 characters kept

    // Line kind: 0 serial line controller on a local port, 1 the same behind a serial-to-UDP converter,
    // 2 gateway, 3 network line head on a local port, 4 network line head over UDP.
    std::uint8_t Remote = 0;
    std::int32_t ComPort = 0; // 0-based serial port (local, converter's, or the gateway's line)
    std::int32_t Port = 2000; // UDP port; 0 on a gateway line: ask the gateway
    std::string Name;         // host name or dotted address
    std::string LuchNumbers;  // line numbers 1..256 separated by commas, the first one first
    SDPPARAMS Sdp;
    bool Log = false;      // write the line's trace files
    bool Disabled = false; // the line is switched off
};

// Full path of "Cmv.ini" in the program folder.
std::string LineConfigPath();

// Reads section CMV<n> of "Cmv.ini"; false (record untouched) when the section does not exist.
bool CmvInfoLoad(CMVINFO& record, int n);
// Reads every line of "Cmv.ini" at one reading of the file: sections CMV0, CMV1, ... up to the first
// missing one.
std::vector<CMVINFO> CmvInfoLoadAll();
// Writes the eleven keys of section CMV<n> into fileName (a name in the program folder or a full path),
// or into "Cmv.ini" when it is empty. False when the file could not be read or written.
bool CmvInfoSave(const CMVINFO& record, int n, const std::string& fileName = {});
// The line's text in the settings dialog's list and the polling log.
std::string CmvInfoDescribe(const CMVINFO& record);

// Number of lines: sections CMV0, CMV1, ... up to the first missing one.
int CmvInfoCount();
// A new line record: gateway kind, host "127.0.0.1", port 0 (ask the gateway), the given line number.
CMVINFO CmvInfoNew(int lineNumber);
// Appends the record as the next line; its number, or -1 when the file could not be read or written.
int CmvInfoAdd(const CMVINFO& record);
// Removes line n and renumbers the lines after it: the remaining lines are written to "Cmv.tmp", which
// then replaces "Cmv.ini" in one rename. False (file unchanged) when n is no line, the file cannot be
// read or the write fails.
bool CmvInfoDelete(int n);
// Removes "Cmv.ini": no lines.
bool CmvInfoDeleteAll();
