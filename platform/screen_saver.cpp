/*
 * Queries and ends the desktop's screen saver by running dbus-send, plus xdg-screensaver reset
 * when closing; ScreenSaverCall builds the dbus-send argument lists, and every run is bounded by
 * ScreenSaverQueryMs.
 */
#include "platform/screen_saver.h"

#include "platform/process.h"

#include <cstdint>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> ScreenSaverCall(const char* method, std::vector<std::string> values, bool reply) {
    std::vector<std::string> args = {"--session", "--dest=org.freedesktop.ScreenSaver", "--type=method_call",
                                     "--reply-timeout=2000"};
    // Only the query asks for a reply, printed literally so its two words can be read back.
    if (reply)
        args.push_back("--print-reply=literal");
    args.push_back("/org/freedesktop/ScreenSaver");
    args.push_back(std::string("org.freedesktop.ScreenSaver.") + method);
    for (std::string& v : values)
        args.push_back(std::move(v));
    return args;
}

} // namespace

bool IsScreenSaverRunning(const ScreenSaverPrograms& programs) {
    std::string output;
    std::int32_t code = -1;
    // A failure to start, a time-out or a nonzero exit all count as not running.
    if (!ReadProgramOutput(programs.DbusSend, ScreenSaverCall("GetActive", {}, true), output,
                           ScreenSaverQueryMs, &code) ||
        code != 0)
        return false;
    // The literal reply is "boolean true" or "boolean false".
    std::istringstream words(output);
    std::string type, value;
    words >> type >> value;
    return type == "boolean" && value == "true";
}

void CloseScreenSaver(const ScreenSaverPrograms& programs) {
    std::int32_t code = 0;
    // Results are ignored; both programs run in turn, each waited for up to ScreenSaverQueryMs.
    StartProgram(programs.DbusSend, ScreenSaverCall("SetActive", {"boolean:false"}, false), true, &code, {},
                 ScreenSaverQueryMs);
    StartProgram(programs.XdgScreensaver, {"reset"}, true, &code, {}, ScreenSaverQueryMs);
}
